/*
 * Checks how a window is filled from definition text: settings and handlers are set by name,
 * nested components are created, references are tied, and failures name the definition and line.
 * The tests go through load, which builds a window and reads its text, and then look up the parts
 * by name. References into windows that do not exist yet wait in a program-wide list, so the order
 * in which windows are loaded and destroyed matters, and several tests check the count of that
 * list.
 */
#include <gtest/gtest.h>

#include <memory>

#include "TestComponents.h"
#include "forms/PendingReferences.h"
#include "forms/ReadError.h"

namespace {

class DefinitionReader : public testing::Test {
 protected:
  void SetUp() override { EventLog().clear(); }

  // A window read from `text`, owned by the test.
  std::unique_ptr<TTestForm> load(const QString& text, const QString& name = "Test.dfm") {
    // The window gets no owner, so the returned pointer alone keeps it. When LoadDefinition
    // throws, that pointer destroys the half-read window on the way out, as happens in the error
    // tests.
    auto window = std::make_unique<TTestForm>(nullptr, name, text);
    window->LoadDefinition();
    return window;
  }

  template <typename Component>
  static Component* find(forms::TForm& window, const QString& name) {
    // Gives null when the component is of another class and also when FindComponent returns null,
    // as casting null yields null.
    return dynamic_cast<Component*>(window.FindComponent(name));
  }
};

TEST_F(DefinitionReader, SetsEveryKindOfSettingByName) {
  // The setting count is written in lower case but sets Count, and Partner names Part2 before the
  // object line of Part2 has been reached.
  auto window = load(
      "object Form1: TTestForm\n"
      "  object Part1: TTestPart\n"
      "    count = 7\n"
      "    Ratio = 0.5\n"
      "    Enabled = True\n"
      "    Text = 'It''s 訂貨主檔'\n"
      "    Options = [dgTitles, dgRowSelect]\n"
      "    Lines.Strings = (\n"
      "      'Select * From 訂貨明細')\n"
      "    Items = <>\n"
      "    Partner = Part2\n"
      "    OnPing = Ping\n"
      "  end\n"
      "  object Part2: TTestPart\n"
      "  end\n"
      "end\n");
  auto* part = find<TTestPart>(*window, "Part1");
  ASSERT_NE(part, nullptr);
  EXPECT_EQ(part->Count, 7);
  EXPECT_DOUBLE_EQ(part->Ratio, 0.5);
  EXPECT_TRUE(part->Enabled);
  EXPECT_EQ(part->Text, QString::fromUtf8("It's 訂貨主檔"));
  EXPECT_EQ(part->Options, QStringList({"dgTitles", "dgRowSelect"}));
  EXPECT_EQ(part->Lines, QStringList({QString::fromUtf8("Select * From 訂貨明細")}));
  EXPECT_TRUE(part->HasItems);
  EXPECT_EQ(part->Partner, window->FindComponent("Part2"));
  EXPECT_TRUE(part->PartnerSetWhenLoaded) << "a reference written before its target is set "
                                             "before loading completes";
  ASSERT_TRUE(part->OnPing);
  // Called directly to show that the name Ping was tied to this window's own handler, which counts
  // its calls.
  part->OnPing(part);
  EXPECT_EQ(window->Pings, 1);
  EXPECT_EQ(window->Name(), "Form1");
}

TEST_F(DefinitionReader, NestedComponentsAreOwnedByTheWindowAndJoinTheirOuterComponent) {
  auto window = load(
      "object Form1: TTestForm\n"
      "  object Outer: TTestPart\n"
      "    object Inner: TTestPart\n"
      "    end\n"
      "  end\n"
      "  object Control1: TTestControl\n"
      "    Left = 8\n"
      "    Top = 32\n"
      "    Width = 100\n"
      "    Height = 50\n"
      "  end\n"
      "end\n");
  auto* outer = find<TTestPart>(*window, "Outer");
  auto* inner = find<TTestPart>(*window, "Inner");
  auto* control = find<TTestControl>(*window, "Control1");
  ASSERT_TRUE(outer && inner && control);
  EXPECT_EQ(inner->Owner(), window.get());
  EXPECT_EQ(inner->ParentComponent, outer);
  EXPECT_EQ(outer->ParentComponent, window.get());
  // A control becomes a child of the window's client area, not of the window itself, so its Left
  // and Top are measured from there.
  EXPECT_EQ(control->parentWidget(), window->ClientArea());
  EXPECT_EQ(control->geometry(), QRect(8, 32, 100, 50));
  EXPECT_EQ(EventLog(), QStringList({"Outer loaded", "Inner loaded"}))
      << "every component is told in definition order once all are read";
}

struct ErrorCase {
  const char* name;
  QString components;  // written inside "object Form1: TTestForm ... end", from line 2
  QString message;
};

// The fixture with load already derives from testing::Test, so only the parameter interface is
// added; TestWithParam would bring in a second Test base.
class DefinitionReaderError : public DefinitionReader,
                              public testing::WithParamInterface<ErrorCase> {};

TEST_P(DefinitionReaderError, NamesTheDefinitionAndTheLine) {
  try {
    // The case's text must end with a line break to keep the last end on a line of its own.
    load("object Form1: TTestForm\n" + GetParam().components + "end\n", "Unit2.dfm");
    FAIL() << "no error";
  } catch (const forms::EReadError& error) {
    EXPECT_EQ(error.Message(), GetParam().message);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Definitions, DefinitionReaderError,
    testing::Values(
        ErrorCase{"UnknownClass", "  object Foo1: TFoo\n  end\n",
                  "Unit2.dfm, line 2: Unknown class TFoo"},
        ErrorCase{"UnknownSetting", "  object Part1: TTestPart\n    Colour = 1\n  end\n",
                  "Unit2.dfm, line 3: Unknown setting Colour"},
        ErrorCase{"WrongValueKind", "  object Part1: TTestPart\n    Count = 'seven'\n  end\n",
                  "Unit2.dfm, line 3: Invalid value for Count: Integer expected, found String"},
        ErrorCase{"UnknownHandler", "  object Part1: TTestPart\n\n    OnPing = Pong\n  end\n",
                  "Unit2.dfm, line 4: Unknown handler Pong"},
        ErrorCase{"HandlerOfAnotherSignature",
                  "  object Part1: TTestPart\n    OnPing = CloseHandler\n  end\n",
                  "Unit2.dfm, line 3: Invalid value for OnPing: Incompatible handler signature"},
        ErrorCase{"UnknownComponent", "  object Part1: TTestPart\n    Partner = Part9\n  end\n",
                  "Unit2.dfm, line 3: Unknown component Part9"},
        ErrorCase{"ReferenceToAnotherClass",
                  "  object Part1: TTestPart\n    Partner = Control1\n  end\n"
                  "  object Control1: TTestControl\n  end\n",
                  "Unit2.dfm, line 3: Invalid value for Partner: Invalid property value"},
        ErrorCase{"ReferenceThatIsNotAName", "  object Part1: TTestPart\n    Partner = 3\n  end\n",
                  "Unit2.dfm, line 3: Invalid value for Partner: Identifier expected, found "
                  "Integer"},
        ErrorCase{"DuplicateName",
                  "  object Part1: TTestPart\n  end\n  object part1: TTestPart\n  end\n",
                  "Unit2.dfm, line 4: A component named part1 already exists"}),
    [](const testing::TestParamInfo<ErrorCase>& info) { return std::string(info.param.name); });

TEST_F(DefinitionReader, AReferenceIntoAWindowBuiltLaterResolvesWhenThatWindowHasLoaded) {
  auto later = load(
      "object Form2: TTestForm\n"
      "  object Query: TTestPart\n"
      "    Partner = FORM1.connection\n"
      "  end\n"
      "end\n");
  auto* query = find<TTestPart>(*later, "Query");
  // An unknown window name makes the reference wait, whereas an unknown name without a dot, such
  // as Part9, makes the load fail.
  EXPECT_EQ(query->Partner, nullptr) << "stays pending while no window Form1 exists";

  auto first = load(
      "object form1: TTestForm\n"
      "  object Connection: TTestPart\n"
      "  end\n"
      "end\n");
  EXPECT_EQ(query->Partner, first->FindComponent("Connection"))
      << "window and component names are compared without regard to case";
  EXPECT_EQ(forms::PendingReferences::Instance().Count(), 0);

  first.reset();
  EXPECT_EQ(query->Partner, nullptr) << "the holder drops a reference to a destroyed component";
}

TEST_F(DefinitionReader, AReferenceIntoAnExistingWindowResolvesAtOnce) {
  auto first = load("object Form1: TTestForm\n  object Connection: TTestPart\n  end\nend\n");
  auto later = load(
      "object Form2: TTestForm\n  object Query: TTestPart\n    Partner = Form1.Connection\n"
      "  end\nend\n");
  EXPECT_EQ(find<TTestPart>(*later, "Query")->Partner, first->FindComponent("Connection"));
}

TEST_F(DefinitionReader, APendingReferenceIsForgottenWhenItsHolderIsDestroyed) {
  auto later = load(
      "object Form2: TTestForm\n  object Query: TTestPart\n    Partner = Form1.Connection\n"
      "  end\nend\n");
  EXPECT_EQ(forms::PendingReferences::Instance().Count(), 1);
  later.reset();
  EXPECT_EQ(forms::PendingReferences::Instance().Count(), 0);
  // Loading Form1 now would resolve an entry left over for the destroyed Query, so this load shows
  // that nothing still waits for it.
  auto first = load("object Form1: TTestForm\n  object Connection: TTestPart\n  end\nend\n");
  EXPECT_NE(first->FindComponent("Connection"), nullptr);
}

TEST_F(DefinitionReader, AReferenceToAMissingComponentOfAnExistingWindowFails) {
  // Must stay alive during the second load: with Form1 present a missing component is final and
  // fails, while without it the reference would just stay pending.
  auto first = load("object Form1: TTestForm\nend\n");
  try {
    load(
        "object Form2: TTestForm\n  object Query: TTestPart\n    Partner = Form1.Nothing\n"
        "  end\nend\n",
        "Unit2.dfm");
    FAIL() << "no error";
  } catch (const forms::EReadError& error) {
    EXPECT_EQ(error.Message(), "Unit2.dfm, line 3: Unknown component Form1.Nothing");
  }
  // The list is shared by the whole program, so an entry left by the failed load would reach into
  // later tests.
  EXPECT_EQ(forms::PendingReferences::Instance().Count(), 0);
}

}  // namespace
