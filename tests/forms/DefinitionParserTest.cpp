/*
 * Checks the parser that turns definition text into a tree of components, without building a
 * window. Value cases wrap one written value in a small definition and compare the parsed result
 * with an expected value made by the helpers. Error cases expect an EReadError whose whole message
 * matches, with the definition's name and line, and the last tests probe both sides of the nesting
 * limit.
 */
#include <gtest/gtest.h>

#include "forms/DefinitionParser.h"
#include "forms/ReadError.h"

namespace {

using core::PropertyValue;
using Kind = core::PropertyValue::Kind;

// Makes the written value the only setting of one component and returns it as parsed. The text
// goes in unchanged, so a value may span several lines, as the joined string and the string list
// do.
PropertyValue parseValue(const QString& written) {
  const QString text = QStringLiteral("object Form1: TForm1\n  Setting = %1\nend\n").arg(written);
  return forms::ParseDefinition("Unit1.dfm", text).settings.at(0).value;
}

// The name becomes part of the test's name through the function at the end of the suite, so it
// must be unique and hold only letters, digits or underscores.
struct ValueCase {
  const char* name;
  QString written;
  PropertyValue expected;
};

PropertyValue value(Kind kind, QString text = {}, QStringList items = {}) {
  PropertyValue result;
  result.kind = kind;
  result.text = std::move(text);
  result.items = std::move(items);
  return result;
}
// Leaves the kind at its default, so the integer cases pass only if a fresh PropertyValue has the
// kind that the parser gives whole numbers.
PropertyValue integer(qint64 number) {
  PropertyValue result;
  result.integer = number;
  return result;
}
PropertyValue floating(double number) {
  PropertyValue result;
  result.kind = Kind::Float;
  result.number = number;
  return result;
}
PropertyValue boolean(bool flag) {
  PropertyValue result;
  result.kind = Kind::Boolean;
  result.boolean = flag;
  return result;
}

class DefinitionValue : public testing::TestWithParam<ValueCase> {};

// Also compares the fields that the kind at hand does not use, so a parser that left something
// behind in an unrelated field would fail too.
TEST_P(DefinitionValue, IsReadAsWritten) {
  const PropertyValue actual = parseValue(GetParam().written);
  const PropertyValue& expected = GetParam().expected;
  EXPECT_EQ(actual.kind, expected.kind);
  EXPECT_EQ(actual.integer, expected.integer);
  EXPECT_DOUBLE_EQ(actual.number, expected.number);
  EXPECT_EQ(actual.boolean, expected.boolean);
  EXPECT_EQ(actual.text, expected.text);
  EXPECT_EQ(actual.items, expected.items);
}

// In the quote cases the outer pair delimits and two inner quotes stand for one, so '''' gives a
// single quote. $00FF8000 is hexadecimal for 16744448. Character codes join the neighbouring
// quoted pieces without a plus, while the string continued on the next line has one; string list
// items follow each other without commas.
INSTANTIATE_TEST_SUITE_P(
    Kinds, DefinitionValue,
    testing::Values(
        ValueCase{"PositiveInteger", "192", integer(192)},
        ValueCase{"NegativeInteger", "-11", integer(-11)},
        ValueCase{"HexadecimalInteger", "$00FF8000", integer(0xFF8000)},
        ValueCase{"Float", "1.25", floating(1.25)}, ValueCase{"True", "True", boolean(true)},
        ValueCase{"FalseInAnyCase", "false", boolean(false)},
        ValueCase{"String", "'Form1'", value(Kind::String, "Form1")},
        ValueCase{"DoubledQuoteIsOneQuote", "'It''s'", value(Kind::String, "It's")},
        ValueCase{"OnlyAQuote", "''''", value(Kind::String, "'")},
        ValueCase{"EmptyString", "''", value(Kind::String, "")},
        ValueCase{"ChineseText", "'訂貨主檔'", value(Kind::String, QString::fromUtf8("訂貨主檔"))},
        ValueCase{"CharacterCodes", "'a'#13#10'b'", value(Kind::String, "a\r\nb")},
        ValueCase{"JoinedAcrossLines", "'first ' +\n    'second'",
                  value(Kind::String, "first second")},
        ValueCase{"BackslashIsPlain", "'Data Source=.\\Northwind.mdb'",
                  value(Kind::String, "Data Source=.\\Northwind.mdb")},
        ValueCase{"Identifier", "poScreenCenter", value(Kind::Identifier, "poScreenCenter")},
        ValueCase{"DottedReference", "Form1.ADOConnection1",
                  value(Kind::Identifier, "Form1.ADOConnection1")},
        ValueCase{"Set", "[dgTitles, dgIndicator]",
                  value(Kind::Set, {}, {"dgTitles", "dgIndicator"})},
        ValueCase{"EmptySet", "[]", value(Kind::Set)},
        ValueCase{"StringList", "(\n    'Select * From 訂貨明細'\n    'Where 1 = 1')",
                  value(Kind::StringList, {},
                        {QString::fromUtf8("Select * From 訂貨明細"), "Where 1 = 1"})},
        ValueCase{"EmptyCollection", "<>", value(Kind::Collection)}),
    [](const testing::TestParamInfo<ValueCase>& info) { return std::string(info.param.name); });

TEST(DefinitionParser, ReadsNestedComponentsWithTheirLines) {
  const auto root = forms::ParseDefinition("Unit1.dfm",
                                           "object Form1: TForm1\n"
                                           "  Caption = 'Form1'\n"
                                           "  object Table: TTable\n"
                                           "    object Field: TField\n"
                                           "      Font.Name = 'MS Sans Serif'\n"
                                           "    end\n"
                                           "  end\n"
                                           "  Left = 1\n"
                                           "end\n");
  EXPECT_EQ(root.name, "Form1");
  EXPECT_EQ(root.className, "TForm1");
  ASSERT_EQ(root.settings.size(), 2u);
  // Left comes after the end of Table, so it belongs to Form1 again. Lines count from 1 and end
  // lines count too: Field opens on 4, the two ends are 6 and 7, and Left is 8.
  EXPECT_EQ(root.settings[1].name, "Left");
  EXPECT_EQ(root.settings[1].line, 8);
  ASSERT_EQ(root.children.size(), 1u);
  const auto& field = root.children[0].children.at(0);
  EXPECT_EQ(field.name, "Field");
  EXPECT_EQ(field.line, 4);
  EXPECT_EQ(field.settings.at(0).name, "Font.Name");
  EXPECT_EQ(field.settings.at(0).line, 5);
}

struct SyntaxErrorCase {
  const char* name;
  QString text;
  QString message;
};

class DefinitionSyntaxError : public testing::TestWithParam<SyntaxErrorCase> {};

TEST_P(DefinitionSyntaxError, NamesTheDefinitionAndTheLine) {
  try {
    forms::ParseDefinition("Unit2.dfm", GetParam().text);
    FAIL() << "no error";
  } catch (const forms::EReadError& error) {
    EXPECT_EQ(error.Message(), GetParam().message);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, DefinitionSyntaxError,
    testing::Values(SyntaxErrorCase{"UnterminatedString", "object A: TA\n  Caption = 'open\nend\n",
                                    "Unit2.dfm, line 2: Unterminated string"},
                    SyntaxErrorCase{"MissingEnd", "object A: TA\n  Left = 1\n",
                                    "Unit2.dfm, line 3: 'end' expected"},
                    SyntaxErrorCase{"MissingEquals", "object A: TA\n  Left 1\nend\n",
                                    "Unit2.dfm, line 2: '=' expected"},
                    SyntaxErrorCase{"MissingValue", "object A: TA\n  Left =\nend\n",
                                    "Unit2.dfm, line 3: Value expected"},
                    SyntaxErrorCase{"MissingClass", "object A\n  Left = 1\nend\n",
                                    "Unit2.dfm, line 2: ':' expected"},
                    SyntaxErrorCase{"UnclosedSet", "object A: TA\n  Options = [a b]\nend\n",
                                    "Unit2.dfm, line 2: ',' expected"},
                    SyntaxErrorCase{"CollectionWithItems",
                                    "object A: TA\n  Columns = <\n  item\n  end>\nend\n",
                                    "Unit2.dfm, line 3: Only empty collections <> are supported"},
                    SyntaxErrorCase{"StrayCharacter", "object A: TA\n  Left = 1;\nend\n",
                                    "Unit2.dfm, line 2: Unexpected character ';'"},
                    SyntaxErrorCase{"TextAfterEnd", "object A: TA\nend\nobject B: TB\nend\n",
                                    "Unit2.dfm, line 3: Text after the last end"}),
    [](const testing::TestParamInfo<SyntaxErrorCase>& info) {
      return std::string(info.param.name);
    });

// Components written one inside the other, one "object" line each, closed or not.
QString NestedComponents(int depth, bool closed) {
  // Each level opens on a line of its own, so level n stands on line n, and the closing lines
  // follow after the last level.
  QString text = QStringLiteral("object C: TC\n").repeated(depth);
  if (closed) text += QStringLiteral("end\n").repeated(depth);
  return text;
}

TEST(DefinitionNesting, TheDeepestAllowedNestingIsRead) {
  const forms::ComponentDefinition root =
      forms::ParseDefinition("Unit2.dfm", NestedComponents(256, true));
  // The root counts as the first level, so 255 steps down the first children make 256.
  int depth = 1;
  for (const forms::ComponentDefinition* level = &root; !level->children.empty();
       level = &level->children.front()) {
    ++depth;
  }
  EXPECT_EQ(depth, 256);
}

TEST(DefinitionNesting, DeeperNestingFailsAtTheFirstLineTooDeep) {
  try {
    forms::ParseDefinition("Unit2.dfm", NestedComponents(20000, false));
    FAIL() << "no error";
  } catch (const forms::EReadError& error) {
    EXPECT_EQ(error.Message(), "Unit2.dfm, line 257: Components nested more than 256 deep");
  }
}

}  // namespace
