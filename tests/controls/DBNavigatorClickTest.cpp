/*
 * Checks what the navigator's buttons do to the data set and to the database behind it, using real
 * mouse events. The parameterised tests bring the table to a starting point, click a button and
 * compare the result with the row for that case. Deleting opens a modal box, so a ModalBoxAnswerer
 * is created before the click to answer it from inside the box's own event loop. Row counts are
 * read both from the data set and from the database, which tells a pending change from a stored
 * one.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QTest>
#include <functional>
#include <ostream>

#include "DBNavigatorTest.h"
#include "ModalBoxAnswerer.h"
#include "data/Field.h"

namespace {

using controls::TNavigateBtn;
using data::TDataSetState;
using test_support::ModalBoxAnswerer;
using test_support::TestDatabase;

const QString kOrders = QStringLiteral("訂貨主檔");

// What a click can change: the data set's state and place, and the rows in the file.
struct Observation {
  TDataSetState state;
  int recNo;
  // Counted by the data set, while ordersInFile is asked of the database. After rows are added
  // behind the data set's back the two differ until a refresh.
  int recordCount;
  int ordersInFile;
  // Compares all four members, so one EXPECT_EQ covers the whole observation.
  bool operator==(const Observation&) const = default;
};

// GoogleTest finds this by argument lookup and uses it in failure messages; the state appears as
// its enum number.
void PrintTo(const Observation& observation, std::ostream* out) {
  *out << "{state " << static_cast<int>(observation.state) << ", RecNo " << observation.recNo
       << ", RecordCount " << observation.recordCount << ", in file " << observation.ordersInFile
       << "}";
}

// Five orders, browsed through a bar of all ten buttons.
class NavigatorClicks : public test_support::OrdersNavigatorTest {
 protected:
  // The counts and record numbers expected below all build on these five orders.
  NavigatorClicks() : OrdersNavigatorTest(5) {}

  Observation observe() const {
    return {table.State(), table.RecNo(), table.RecordCount(), database.rowCount(kOrders)};
  }
  void click(TNavigateBtn kind) const { QTest::mouseClick(button(kind), Qt::LeftButton); }
};

// prepare runs before the first observation, so its effects are not taken for those of the click.
// afterRelease is the full expected result, not just the part that changes.
struct ClickCase {
  const char* name;
  TNavigateBtn button;
  std::function<void(data::TDataSet&, const TestDatabase&)> prepare;
  Observation afterRelease;
};

// Test listings show a case by its name.
void PrintTo(const ClickCase& testCase, std::ostream* out) {
  *out << testCase.name;
}

class NavigatorButtonAction : public NavigatorClicks,
                              public testing::WithParamInterface<ClickCase> {};

TEST_P(NavigatorButtonAction, HappensOnReleaseNotOnPress) {
  const ClickCase& testCase = GetParam();
  // Needed by the Delete case, whose confirmation would otherwise hold the test inside the mouse
  // release.
  ModalBoxAnswerer confirmation(ModalBoxAnswerer::Answer::ClickOk);
  testCase.prepare(table, database);
  const Observation beforeClick = observe();
  QAbstractButton* pressed = button(testCase.button);
  // A disabled button ignores the mouse, and the case would then fail with a misleading
  // difference.
  ASSERT_TRUE(pressed->isEnabled());

  QTest::mousePress(pressed, Qt::LeftButton);
  EXPECT_EQ(observe(), beforeClick) << "after the press";
  QTest::mouseRelease(pressed, Qt::LeftButton);

  EXPECT_EQ(observe(), testCase.afterRelease) << "after the release";
}

// For cases that start from the first record, where opening the table leaves it.
void nothing(data::TDataSet&, const TestDatabase&) {}

// The results read state, RecNo, RecordCount and orders in the file. Prior starts from Last, so 5
// becomes 4. Insert shows RecNo 0 and still 5 rows, as the new row is pending until Post makes it
// 6. Delete leaves RecNo at 1 because the following order moves up into the gap.
INSTANTIATE_TEST_SUITE_P(
    Buttons, NavigatorButtonAction,
    testing::Values(
        ClickCase{"First",
                  TNavigateBtn::nbFirst,
                  [](data::TDataSet& set, const TestDatabase&) { set.Last(); },
                  {TDataSetState::dsBrowse, 1, 5, 5}},
        ClickCase{"Prior",
                  TNavigateBtn::nbPrior,
                  [](data::TDataSet& set, const TestDatabase&) { set.Last(); },
                  {TDataSetState::dsBrowse, 4, 5, 5}},
        ClickCase{"Next", TNavigateBtn::nbNext, nothing, {TDataSetState::dsBrowse, 2, 5, 5}},
        ClickCase{"Last", TNavigateBtn::nbLast, nothing, {TDataSetState::dsBrowse, 5, 5, 5}},
        ClickCase{"Insert", TNavigateBtn::nbInsert, nothing, {TDataSetState::dsInsert, 0, 5, 5}},
        ClickCase{"Delete", TNavigateBtn::nbDelete, nothing, {TDataSetState::dsBrowse, 1, 4, 4}},
        ClickCase{"Edit", TNavigateBtn::nbEdit, nothing, {TDataSetState::dsEdit, 1, 5, 5}},
        ClickCase{"Post",
                  TNavigateBtn::nbPost,
                  [](data::TDataSet& set, const TestDatabase&) { set.Insert(); },
                  {TDataSetState::dsBrowse, 1, 6, 6}},
        ClickCase{"Cancel",
                  TNavigateBtn::nbCancel,
                  [](data::TDataSet& set, const TestDatabase&) { set.Insert(); },
                  {TDataSetState::dsBrowse, 1, 5, 5}},
        ClickCase{"Refresh",
                  TNavigateBtn::nbRefresh,
                  [](data::TDataSet&, const TestDatabase& database) {
                    // Goes straight to the database, so before the click there are 6 orders in the
                    // file but 5 in the data set; the refresh must bring in the sixth.
                    database.execute(
                        QStringLiteral("INSERT INTO \"訂貨主檔\" (\"客戶編號\") VALUES ('OTHER')"));
                  },
                  {TDataSetState::dsBrowse, 1, 6, 6}}),
    [](const testing::TestParamInfo<ClickCase>& info) { return info.param.name; });

TEST_F(NavigatorClicks, AReleaseOutsideThePressedButtonDoesNothing) {
  QAbstractButton* next = button(TNavigateBtn::nbNext);
  QTest::mousePress(next, Qt::LeftButton);
  // Lets go 5 pixels to the right of the button at half its height. Qt sends the release to the
  // button that was pressed, which must drop the click.
  QTest::mouseRelease(next, Qt::LeftButton, {}, QPoint(next->width() + 5, next->height() / 2));

  EXPECT_EQ(table.RecNo(), 1);
  EXPECT_FALSE(next->isDown());
}

TEST_F(NavigatorClicks, InsertThenPostStoresAnOrderNumberedByTheDatabase) {
  click(TNavigateBtn::nbInsert);
  click(TNavigateBtn::nbPost);

  EXPECT_EQ(table.State(), TDataSetState::dsBrowse);
  EXPECT_EQ(database.rowCount(kOrders), 6);
  // Nothing was typed into the new order, so it is looked up by its empty columns.
  const QVariant newNumber = database.scalar(QStringLiteral(
      "SELECT \"訂單號碼\" FROM \"訂貨主檔\" WHERE \"客戶編號\" IS NULL AND \"收貨人\" IS NULL"));
  // The created orders are numbered 1 to 5, so the database hands out 6.
  EXPECT_EQ(newNumber.toInt(), 6);
  // The data set must know the new number as well, without a refresh.
  EXPECT_EQ(table.FieldByName(QStringLiteral("訂單號碼"))->AsInteger(), 6);
}

struct MoveCase {
  const char* name;
  TNavigateBtn move;
};

// Test listings show a case by its name.
void PrintTo(const MoveCase& testCase, std::ostream* out) {
  *out << testCase.name;
}

class InsertThenMove : public NavigatorClicks, public testing::WithParamInterface<MoveCase> {};

TEST_P(InsertThenMove, LeavesNoNewOrder) {
  // Two steps lead to order 3, in the middle, so there are orders to move to in both directions.
  table.Next();
  table.Next();
  click(TNavigateBtn::nbInsert);
  ASSERT_EQ(table.State(), TDataSetState::dsInsert);
  ASSERT_TRUE(button(GetParam().move)->isEnabled());

  click(GetParam().move);

  EXPECT_EQ(table.State(), TDataSetState::dsBrowse);
  EXPECT_EQ(table.RecordCount(), 5);
  // An untouched new row is dropped by the move, and the file must show that it was never written.
  EXPECT_EQ(database.rowCount(kOrders), 5);
}

INSTANTIATE_TEST_SUITE_P(Moves, InsertThenMove,
                         testing::Values(MoveCase{"Next", TNavigateBtn::nbNext},
                                         MoveCase{"Prior", TNavigateBtn::nbPrior},
                                         MoveCase{"First", TNavigateBtn::nbFirst},
                                         MoveCase{"Last", TNavigateBtn::nbLast},
                                         MoveCase{"Refresh", TNavigateBtn::nbRefresh}),
                         [](const testing::TestParamInfo<MoveCase>& info) {
                           return info.param.name;
                         });

struct DeleteAnswerCase {
  const char* name;
  ModalBoxAnswerer::Answer answer;
  bool deletes;
};

// Test listings show a case by its name.
void PrintTo(const DeleteAnswerCase& testCase, std::ostream* out) {
  *out << testCase.name;
}

class DeleteConfirmation : public NavigatorClicks,
                           public testing::WithParamInterface<DeleteAnswerCase> {};

TEST_P(DeleteConfirmation, OnlyOkDeletes) {
  // Remembered before the click, because after a delete the current record is another order.
  const QVariant firstOrder = table.FieldByName(QStringLiteral("訂單號碼"))->Value();
  ModalBoxAnswerer confirmation(GetParam().answer);

  click(TNavigateBtn::nbDelete);

  // Must be an ASSERT: the front() calls that follow need at least one recorded box.
  ASSERT_EQ(confirmation.Count(), 1);
  EXPECT_EQ(confirmation.Captions().front(), QStringLiteral("Confirm"));
  EXPECT_EQ(confirmation.Texts().front(), QStringLiteral("Delete record?"));
  EXPECT_EQ(confirmation.LastIcon(), QMessageBox::Question);
  EXPECT_EQ(confirmation.LastButtons(), QMessageBox::Ok | QMessageBox::Cancel);
  EXPECT_EQ(confirmation.LastDefaultButton(), QMessageBox::Ok);
  const int remaining = GetParam().deletes ? 4 : 5;
  EXPECT_EQ(database.rowCount(kOrders), remaining);
  EXPECT_EQ(table.RecordCount(), remaining);
  // The row count alone would accept the loss of a wrong order, so the first order is looked up by
  // its number.
  EXPECT_EQ(database
                .scalar(QStringLiteral("SELECT count(*) FROM \"訂貨主檔\" WHERE \"訂單號碼\" = %1")
                            .arg(firstOrder.toInt()))
                .toInt(),
            GetParam().deletes ? 0 : 1);
}

// Enter stands apart from clicking OK because it depends on OK being the default button. Escape
// and the close box must both act as Cancel.
INSTANTIATE_TEST_SUITE_P(
    Answers, DeleteConfirmation,
    testing::Values(DeleteAnswerCase{"OkDeletes", ModalBoxAnswerer::Answer::ClickOk, true},
                    DeleteAnswerCase{"EnterChoosesTheDefaultOk",
                                     ModalBoxAnswerer::Answer::PressEnter, true},
                    DeleteAnswerCase{"CancelKeeps", ModalBoxAnswerer::Answer::ClickCancel, false},
                    DeleteAnswerCase{"EscapeKeeps", ModalBoxAnswerer::Answer::PressEscape, false},
                    DeleteAnswerCase{"CloseBoxKeeps", ModalBoxAnswerer::Answer::CloseBox, false}),
    [](const testing::TestParamInfo<DeleteAnswerCase>& info) { return info.param.name; });

TEST_F(NavigatorClicks, DeleteWithoutConfirmationAsksNothing) {
  navigator.SetConfirmDelete(false);
  // Should a box appear after all, it is answered with Cancel. The test then fails on the counts,
  // 1 box and 5 rows, instead of hanging.
  ModalBoxAnswerer confirmation(ModalBoxAnswerer::Answer::ClickCancel);

  click(TNavigateBtn::nbDelete);

  EXPECT_EQ(confirmation.Count(), 0);
  EXPECT_EQ(database.rowCount(kOrders), 4);
}

}  // namespace
