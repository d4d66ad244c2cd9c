#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

#include "MessageBoxAnswerer.h"
#include "StandardErrorCapture.h"
#include "core/Exception.h"
#include "forms/DefaultExceptionHandler.h"
#include "forms/ErrorLog.h"
#include "forms/FatalReport.h"
#include "forms/MessageBox.h"

namespace {

// Taken from the running executable, so the expected lines hold whatever the test program is
// called.
QString programName() {
  return QFileInfo(QCoreApplication::applicationFilePath()).fileName();
}

struct LineCase {
  const char* name;
  QString message;
  QString line;
};

class ErrorLogLine : public testing::TestWithParam<LineCase> {};

TEST_P(ErrorLogLine, IsTheMessageOnOneLineAfterTheProgramsName) {
  EXPECT_EQ(forms::ErrorLogLine(QStringLiteral("orders"), GetParam().message), GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(
    Messages, ErrorLogLine,
    testing::Values(
        LineCase{"OneLine", QStringLiteral("Could not find file 'C:\\a\\Northwind.mdb'"),
                 QStringLiteral("orders: Could not find file 'C:\\a\\Northwind.mdb'")},
        LineCase{"ParagraphsBecomeOneSpace",
                 QStringLiteral("Exception E in module orders.\n\nIt failed."),
                 QStringLiteral("orders: Exception E in module orders. It failed.")},
        LineCase{"WindowsLineBreaksAndBlanksAroundThem",
                 QStringLiteral("first  \r\n  second\rthird\n"),
                 QStringLiteral("orders: first second third")},
        LineCase{"ChineseTextKept", QStringLiteral("找不到檔案\n「訂貨主檔」"),
                 QStringLiteral("orders: 找不到檔案 「訂貨主檔」")},
        // A schema name that would retitle the terminal, and one that rings it.
        LineCase{"TerminalControlsEscaped",
                 QStringLiteral("no such table: a\x1b]0;title\x07\tb\x7f"),
                 QStringLiteral("orders: no such table: a\\x1b]0;title\\x07\\x09b\\x7f")},
        LineCase{"ControlsOfTheUpperRangeEscaped",
                 QStringLiteral("a") + QChar(0x9B) + QStringLiteral("2J"),
                 QStringLiteral("orders: a\\u009b2J")},
        // A value that would show "abcexe.pdf" for "abc" + override + "fdp.exe".
        LineCase{"BidiControlsEscaped",
                 QStringLiteral("abc") + QChar(0x202E) + QStringLiteral("fdp.exe") + QChar(0x2066) +
                     QChar(0x2069),
                 QStringLiteral("orders: abc\\u202efdp.exe\\u2066\\u2069")}),
    [](const testing::TestParamInfo<LineCase>& info) { return info.param.name; });

// A message from a file or a server may be of any length and hold any character: the box shows a
// screenful, with its buttons, and says where the rest is; the program's own words cannot be
// reordered by a bidirectional control in it.
TEST(ErrorLog, AnErrorBoxShowsAScreenfulAndWritesTheWholeMessageToStandardError) {
  MessageBoxAnswerer answerer;
  StandardErrorCapture standardError;
  const QString message = QStringLiteral("no such table: ") + QString(144000, u'表');
  forms::ShowMessageBox(message, QStringLiteral("Orders"), forms::MessageIcon::Information,
                        forms::MessageButtons::Ok);
  ASSERT_EQ(answerer.Boxes.size(), 1u);
  const QString shown = answerer.Boxes.front().text;
  EXPECT_LT(shown.size(), forms::kLongestMessageBoxText + 200);
  EXPECT_TRUE(shown.startsWith(message.left(forms::kLongestMessageBoxText)));
  EXPECT_TRUE(
      shown.endsWith(QStringLiteral("the whole of it, 144015 characters, is written to "
                                    "standard error.)")))
      << shown.right(120).toStdString();
  EXPECT_TRUE(standardError.Text().contains(message));
}

TEST(ErrorLog, AnErrorBoxShowsBidirectionalControlsAsEscapesAndKeepsItsLines) {
  MessageBoxAnswerer answerer;
  forms::ShowMessageBox(
      QStringLiteral("no such table: abc") + QChar(0x202E) + QStringLiteral("fdp.exe\nsecond line"),
      QStringLiteral("Orders"), forms::MessageIcon::Stop, forms::MessageButtons::Ok);
  ASSERT_EQ(answerer.Boxes.size(), 1u);
  EXPECT_EQ(answerer.Boxes.front().text,
            QStringLiteral("no such table: abc\\u202efdp.exe\nsecond line"));
}

// Each error shown in a box is written to standard error as one line; a question is not an error.
TEST(ErrorLog, EveryErrorBoxIsWrittenToStandardErrorAsOneLine) {
  // Must exist before the first box opens, because each box blocks its caller until it is
  // answered.
  MessageBoxAnswerer answerer;
  StandardErrorCapture standardError;
  forms::ShowException(std::make_exception_ptr(core::EOleException("Could not find file 'x.mdb'")));
  // EAbort is the silent exception: it adds neither a box nor a line.
  forms::ShowException(std::make_exception_ptr(core::EAbort("quiet")));
  forms::ShowFatalReport(std::make_exception_ptr(core::EConvertError("Unknown colour clFoo")),
                         QStringLiteral("while creating Form1"));
  forms::ShowMessageBox(QStringLiteral("Delete record?"), QStringLiteral("Confirm"),
                        forms::MessageIcon::Question, forms::MessageButtons::OkCancel);
  // Four calls but three boxes: the EOleException, the fatal report and the question.
  ASSERT_EQ(answerer.Boxes.size(), 3u);
  // The toolkit's own warnings may come between.
  const QStringList lines =
      standardError.Text()
          .split(QLatin1Char('\n'))
          .filter(QRegularExpression(QStringLiteral("^") +
                                     QRegularExpression::escape(programName() + ":")));
  // Two lines for three boxes, as the question writes none. The fatal report's paragraph break has
  // become a space, and its message has gained a full stop.
  EXPECT_EQ(lines,
            QStringList({programName() + ": Could not find file 'x.mdb'",
                         programName() + ": Exception EConvertError in module " + programName() +
                             " while creating Form1. Unknown colour clFoo."}));
}

}  // namespace
