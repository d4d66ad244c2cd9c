// The sample tool writes COPY's text format and the engine reads it: whatever text the one
// escapes, the other must read back byte for byte, or a sample loaded on a server would differ
// from the same sample in SQLite.
#include <gtest/gtest.h>

#include <QByteArray>
#include <string>
#include <vector>

#include "GoogleTestSupport.h"
#include "db/engines/postgres/CopiedRows.h"
#include "sample-database/CopyTextField.h"

namespace {

struct TrickyText {
  std::string name;
  QByteArray text;  // a null QByteArray stands for null
};

QByteArray LongMixedText() {
  QByteArray text;
  while (text.size() < 1024 * 1024) text += "words\tand\\slashes\nand \xe4\xb8\xad\xe6\x96\x87\r";
  return text;
}

const std::vector<TrickyText>& TrickyTexts() {
  static const std::vector<TrickyText> texts{
      {"Null", QByteArray()},
      {"Empty", QByteArray("")},
      {"Plain", QByteArray("Chai")},
      {"Tabs", QByteArray("\tone\t\ttwo\t")},
      {"Newlines", QByteArray("\nfirst line\nsecond line\n")},
      {"CarriageReturns", QByteArray("\r\nwindows\r\n")},
      {"Backslashes", QByteArray("\\ C:\\orders\\ \\\\ends with\\")},
      {"LooksLikeNull", QByteArray("\\N")},
      {"LooksLikeEscapes", QByteArray("\\t\\n\\r\\\\ \\x41 \\101")},
      {"LetterN", QByteArray("N")},
      {"ControlCharacters", QByteArray("\x01\x02\b\f\v\x1b\x7f", 7)},
      {"Chinese", QByteArray("\xe8\x8c\xb6\xe5\x8f\xb6 \xe4\xb8\xad\xe6\x96\x87")},
      {"VeryLong", LongMixedText()},
  };
  return texts;
}

// The line the tool writes for a row of `fields`.
QByteArray LineOf(const std::vector<QByteArray>& fields) {
  QByteArray line;
  for (std::size_t index = 0; index < fields.size(); ++index) {
    if (index > 0) line += '\t';
    AppendCopyTextField(line, fields[index]);
  }
  return line + '\n';
}

void ExpectReadBack(const db::postgres::CopyTextRow& row, int column, const QByteArray& text) {
  if (text.isNull()) {
    EXPECT_TRUE(row.isNull(column));
    return;
  }
  EXPECT_FALSE(row.isNull(column));
  EXPECT_EQ(row.text(column), QByteArrayView(text));
}

class CopyTextRoundTrip : public testing::TestWithParam<TrickyText> {};

TEST_P(CopyTextRoundTrip, TheEngineReadsBackTheTextTheToolWrote) {
  db::postgres::CopyTextRow row;
  const QByteArray line = LineOf({GetParam().text});  // the texts read may point into it
  ASSERT_TRUE(row.read(line, 1));
  ExpectReadBack(row, 0, GetParam().text);
}

// Between other fields, so that a separator or row end written unescaped would show as a field
// too many, and a field read past its end as the next one's text.
TEST_P(CopyTextRoundTrip, TheTextStaysOneFieldBetweenOthers) {
  const QByteArray& text = GetParam().text;
  db::postgres::CopyTextRow row;
  const QByteArray line = LineOf({QByteArray("before"), text, QByteArray(), text});
  ASSERT_TRUE(row.read(line, 4));
  ExpectReadBack(row, 0, QByteArray("before"));
  ExpectReadBack(row, 1, text);
  ExpectReadBack(row, 2, QByteArray());
  ExpectReadBack(row, 3, text);
}

INSTANTIATE_TEST_SUITE_P(TrickyTexts, CopyTextRoundTrip, testing::ValuesIn(TrickyTexts()),
                         CaseName());

// Every tricky text in one row: the escapes of one field must not change how the next is read.
TEST(CopyTextRoundTripRow, AllTrickyTextsInOneRowComeBackInOrder) {
  std::vector<QByteArray> fields;
  for (const TrickyText& tricky : TrickyTexts()) fields.push_back(tricky.text);
  db::postgres::CopyTextRow row;
  const QByteArray line = LineOf(fields);
  ASSERT_TRUE(row.read(line, static_cast<int>(fields.size())));
  for (std::size_t column = 0; column < fields.size(); ++column) {
    SCOPED_TRACE(TrickyTexts()[column].name);
    ExpectReadBack(row, static_cast<int>(column), fields[column]);
  }
}

}  // namespace
