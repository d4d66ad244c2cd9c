// The program's two windows on a database made by the sample tool, whose rules the engine keeps:
// a line refused by them is reported with the engine's message and stays as typed, and deleting
// an order deletes its lines with it.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLineEdit>
#include <QProcess>
#include <QTest>

#include "ProgramWindowsTest.h"
#include "TestSupport.h"
#include "Unit1.h"
#include "Unit2.h"
#include "controls/DBEdit.h"
#include "controls/DBNavigator.h"
#include "data/ADOQuery.h"

#ifdef SAMPLE_DATABASE_TOOL

namespace app_test {
namespace {

using controls::TNavigateBtn;
using data::TDataSetState;
using Answer = test_support::ModalBoxAnswerer::Answer;

constexpr int kOrderWithLines = 10248;     // the first order, shown on the grid's first row
constexpr int kOrderWithoutLines = 10249;  // its lines removed, on the second row

// The windows in a folder whose Northwind.mdb the sample tool made.
class SampleRulesWindowTest : public ProgramWindowsTest {
 protected:
  void prepareFolder() override {
    QProcess tool;
    tool.setWorkingDirectory(folder.path());
    tool.setProcessChannelMode(QProcess::MergedChannels);
    tool.start(QStringLiteral(SAMPLE_DATABASE_TOOL), {QStringLiteral("--orders"), "5"});
    ASSERT_TRUE(tool.waitForFinished(60000));
    ASSERT_EQ(tool.exitCode(), 0) << tool.readAll().toStdString();
    folder.execute(
        QStringLiteral("DELETE FROM \"訂貨明細\" WHERE \"訂單號碼\" = %1").arg(kOrderWithoutLines));
  }

  int storedLineCount(const QString& condition) const {
    return folder.scalar(QStringLiteral("SELECT count(*) FROM \"訂貨明細\" WHERE ") + condition)
        .toInt();
  }
};

struct RefusedLineCase {
  const char* name;
  int displayRow;  // 0: Edit changes the order's first line; 1: Edit starts the order's first line
  int box;         // the box typed into, 1 to 5
  const char* text;
  const char* message;
};

void PrintTo(const RefusedLineCase& refused, std::ostream* out) {
  *out << refused.name;
}

class RefusedLineTest : public SampleRulesWindowTest,
                        public testing::WithParamInterface<RefusedLineCase> {};

TEST_P(RefusedLineTest, GetsTheEnginesMessageAndKeepsWhatWasTyped) {
  const RefusedLineCase& refused = GetParam();
  ASSERT_GT(folder.storedLines(kOrderWithLines).size(), 0);
  const QStringList linesBefore = folder.storedLines(kOrderWithLines);
  const int lineCountBefore = storedLineCount(QStringLiteral("1"));
  const bool inserting = refused.displayRow == 1;
  ASSERT_TRUE(drillIntoRow(refused.displayRow, [&] {
    clickButton(TNavigateBtn::nbEdit);
    ASSERT_EQ(Form2->ADOQuery1->State(),
              inserting ? TDataSetState::dsInsert : TDataSetState::dsEdit);
    QStringList typed = boxTexts();
    if (inserting) typed = {QString::number(kOrderWithoutLines), "11", "14", "12", "0"};
    typed[refused.box - 1] = QString::fromUtf8(refused.text);
    for (int number = 1; number <= 5; ++number) {
      if (box(number)->TextBox()->text() != typed[number - 1])
        retype(box(number), typed[number - 1]);
    }
    answerBoxesWith(Answer::PressEnter);
    clickButton(TNavigateBtn::nbPost);
    // The box ends the engine's message with a full stop, as it ends every message.
    EXPECT_EQ(boxTextsShown(), QStringList({QString::fromUtf8(refused.message) + u'.'}));
    EXPECT_TRUE(Form2->IsModalShowing());
    EXPECT_EQ(Form2->ADOQuery1->State(),
              inserting ? TDataSetState::dsInsert : TDataSetState::dsEdit);
    EXPECT_EQ(boxTexts(), typed);
    clickButton(TNavigateBtn::nbCancel);
  }));
  EXPECT_EQ(storedLineCount(QStringLiteral("1")), lineCountBefore);
  EXPECT_EQ(folder.storedLines(kOrderWithLines), linesBefore);
  EXPECT_EQ(storedLineCount(QStringLiteral("\"訂單號碼\" = 77 OR \"訂單號碼\" IS NULL")), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, RefusedLineTest,
    testing::Values(RefusedLineCase{"changed_to_an_order_that_does_not_exist", 0, 1, "77",
                                    "FOREIGN KEY constraint failed"},
                    RefusedLineCase{"changed_to_no_order_number", 0, 1, "",
                                    "NOT NULL constraint failed: 訂貨明細.訂單號碼"},
                    RefusedLineCase{"changed_to_a_discount_beyond_one", 0, 5, "11078",
                                    "CHECK constraint failed: 折扣 BETWEEN 0 AND 1"},
                    RefusedLineCase{"new_for_an_order_that_does_not_exist", 1, 1, "77",
                                    "FOREIGN KEY constraint failed"},
                    RefusedLineCase{"new_without_an_order_number", 1, 1, "",
                                    "NOT NULL constraint failed: 訂貨明細.訂單號碼"},
                    RefusedLineCase{"new_with_a_discount_beyond_one", 1, 5, "11078",
                                    "CHECK constraint failed: 折扣 BETWEEN 0 AND 1"}),
    CaseName());

TEST_F(SampleRulesWindowTest, DeletingAnOrderDeletesItsLinesAfterOneConfirmation) {
  const QString otherOrders = QStringLiteral("\"訂單號碼\" <> %1").arg(kOrderWithLines);
  const int otherLinesBefore = storedLineCount(otherOrders);
  ASSERT_GT(folder.storedLines(kOrderWithLines).size(), 0);
  answerBoxesWith(Answer::ClickOk);
  QTest::mouseClick(Form1->DBNavigator1->Button(TNavigateBtn::nbDelete), Qt::LeftButton);
  EXPECT_EQ(boxTextsShown(), QStringList({"Delete record?"}));
  EXPECT_EQ(folder
                .scalar(QStringLiteral("SELECT count(*) FROM \"訂貨主檔\" WHERE \"訂單號碼\" = %1")
                            .arg(kOrderWithLines))
                .toInt(),
            0);
  EXPECT_TRUE(folder.storedLines(kOrderWithLines).isEmpty());
  EXPECT_EQ(storedLineCount(otherOrders), otherLinesBefore);
}

}  // namespace
}  // namespace app_test

#endif
