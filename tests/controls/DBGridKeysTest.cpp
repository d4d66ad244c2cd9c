/*
 * Presses keys on the grid and checks which order becomes current and that nothing else changes.
 * Most keys are rows of one parameterized test, which brings the table to a start order, sends one
 * key and compares the result with a function of the number of visible rows. The separate tests
 * cover a closed table and pending inserts and edits, where Esc drops the change and a move either
 * drops or writes it. Where rows could be added or changed, the database is read as well as the
 * table.
 */
#include <gtest/gtest.h>

#include <functional>

#include "DBGridTest.h"
#include "ModalBoxAnswerer.h"

namespace {

using grid_test::GridWindow;

constexpr int orderCount = 100;

// One key press with the order before and after it. The expected order is a function because
// paging depends on how many rows fit on screen, which is known only once the window exists.
struct KeyCase {
  const char* name;
  int startOrder;  // the current order before the key
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
  // The order current after the key, given the number of data rows wholly on screen.
  std::function<int(int visibleRows)> expectedOrder;
};

// Wraps a fixed order number for the keys whose result does not depend on the visible rows.
std::function<int(int)> order(int number) {
  return [number](int) { return number; };
}

class GridKey : public grid_test::SharedGridWindowTest<KeyCase, orderCount> {};

TEST_P(GridKey, MovesTheCurrentRecordAndNothingElse) {
  const KeyCase& expected = GetParam();
  data::TDataSet& table = *window->table;
  controls::TDBGrid& grid = *window->grid;
  // Reach the start through the last record, so that the rows on screen are those a user sees
  // after moving up from the end.
  table.Last();
  // Last leaves order 100 current, so a start order of 5 means a move by 5 - 100 = -95, and a
  // start order of 100 a move by 0.
  table.MoveBy(expected.startOrder - orderCount);
  // The grid must hold the focus beforehand, or the check at the end could not show that Tab
  // leaves it there.
  grid.setFocus();
  ASSERT_EQ(window->currentOrder(), expected.startOrder);

  QTest::keyClick(&grid, expected.key, expected.modifiers);

  EXPECT_EQ(window->currentOrder(), expected.expectedOrder(grid.FullyVisibleRows()));
  // The highlight is a screen row, so it has to follow the record even when the grid has scrolled.
  EXPECT_EQ(grid.HighlightedRow(), table.CurrentDisplayRow());
  EXPECT_EQ(table.State(), data::TDataSetState::dsBrowse);
  EXPECT_EQ(table.RecordCount(), orderCount);
  // The rows are counted in the database too, so a record added or deleted by a key shows up
  // whether or not the table's own count reflects it.
  EXPECT_EQ(window->database.rowCount(QStringLiteral("訂貨主檔")), orderCount);
  EXPECT_TRUE(grid.hasFocus());
}

// With 20 whole rows visible, PageDown goes from 1 to 21 and PageUp from 100 to 80, while the top
// row after Last holds order 81. The cases starting at order 97 need at least four whole rows on
// screen; with fewer, moving up from the end would scroll and the bottom row would no longer be
// order 100.
INSTANTIATE_TEST_SUITE_P(
    Keys, GridKey,
    testing::Values(
        KeyCase{"DownMovesToNext", 1, Qt::Key_Down, {}, order(2)},
        KeyCase{"RightMovesToNext", 1, Qt::Key_Right, {}, order(2)},
        KeyCase{"UpMovesToPrevious", 5, Qt::Key_Up, {}, order(4)},
        KeyCase{"LeftMovesToPrevious", 5, Qt::Key_Left, {}, order(4)},
        KeyCase{"UpAtFirstStays", 1, Qt::Key_Up, {}, order(1)},
        KeyCase{"DownAtLastAppendsNothing", orderCount, Qt::Key_Down, {}, order(orderCount)},
        KeyCase{"PageDownByVisibleRows",
                1,
                Qt::Key_PageDown,
                {},
                [](int visible) { return 1 + visible; }},
        KeyCase{"PageUpByVisibleRows",
                orderCount,
                Qt::Key_PageUp,
                {},
                [](int visible) { return orderCount - visible; }},
        KeyCase{"HomeToFirst", 50, Qt::Key_Home, {}, order(1)},
        KeyCase{"CtrlHomeToFirst", 50, Qt::Key_Home, Qt::ControlModifier, order(1)},
        KeyCase{"EndToLast", 50, Qt::Key_End, {}, order(orderCount)},
        KeyCase{"CtrlEndToLast", 50, Qt::Key_End, Qt::ControlModifier, order(orderCount)},
        // After Last, the top row on screen holds the order that many rows before the end.
        KeyCase{"CtrlUpToTopVisibleRow", orderCount, Qt::Key_Up, Qt::ControlModifier,
                [](int visible) { return orderCount - visible + 1; }},
        KeyCase{"CtrlPageUpToTopVisibleRow", orderCount, Qt::Key_PageUp, Qt::ControlModifier,
                [](int visible) { return orderCount - visible + 1; }},
        // Moving up from the end leaves the window at the end, so the bottom row is the last.
        KeyCase{"CtrlDownToBottomVisibleRow", orderCount - 3, Qt::Key_Down, Qt::ControlModifier,
                order(orderCount)},
        KeyCase{"CtrlPageDownToBottomVisibleRow", orderCount - 3, Qt::Key_PageDown,
                Qt::ControlModifier, order(orderCount)},
        KeyCase{"TabKeepsFocus", 5, Qt::Key_Tab, {}, order(5)},
        KeyCase{"ShiftTabKeepsFocus", 5, Qt::Key_Tab, Qt::ShiftModifier, order(5)},
        KeyCase{"BacktabKeepsFocus", 5, Qt::Key_Backtab, Qt::ShiftModifier, order(5)},
        KeyCase{"EnterDoesNothing", 5, Qt::Key_Return, {}, order(5)},
        KeyCase{"F2DoesNothing", 5, Qt::Key_F2, {}, order(5)},
        KeyCase{"InsertDoesNothing", 5, Qt::Key_Insert, {}, order(5)},
        KeyCase{"DeleteDoesNothing", 5, Qt::Key_Delete, {}, order(5)},
        KeyCase{"CtrlDeleteDoesNothing", 5, Qt::Key_Delete, Qt::ControlModifier, order(5)},
        KeyCase{"EscInBrowseDoesNothing", 5, Qt::Key_Escape, {}, order(5)}),
    [](const testing::TestParamInfo<KeyCase>& info) { return info.param.name; });

// The grid has not scrolled here, so the bottom row's order equals the number of whole rows: order
// 20 when 20 fit. The top row must stay at 0, since the key moves within the screen.
TEST(GridKeys, CtrlDownFromTheTopGoesToTheBottomVisibleRow) {
  GridWindow window(orderCount);
  QTest::keyClick(window.grid, Qt::Key_Down, Qt::ControlModifier);
  EXPECT_EQ(window.currentOrder(), window.grid->FullyVisibleRows());
  EXPECT_EQ(window.grid->TopRow(), 0);
}

TEST(GridKeys, KeysDoNothingWhileTheTableIsClosed) {
  GridWindow window(5, /*open=*/false);
  // Moves, Esc and Insert are all tried, since none of them may open the table or make it build
  // its columns.
  for (Qt::Key key :
       {Qt::Key_Down, Qt::Key_End, Qt::Key_PageDown, Qt::Key_Escape, Qt::Key_Insert}) {
    QTest::keyClick(window.grid, key);
  }
  EXPECT_FALSE(window.table->Active());
  EXPECT_EQ(window.grid->ColumnCount(), 1);
  EXPECT_EQ(window.grid->HighlightedRow(), -1);
}

TEST(GridKeys, EscCancelsAPendingInsert) {
  GridWindow window(5);
  // Moving to the second order first puts the insert among existing rows, so the highlight is
  // tested away from the top.
  window.table->Next();
  window.table->Insert();
  // Makes sure the highlight is on the pending row before Esc takes that row away.
  ASSERT_EQ(window.grid->HighlightedRow(), window.table->CurrentDisplayRow());
  QTest::keyClick(window.grid, Qt::Key_Escape);
  EXPECT_EQ(window.table->State(), data::TDataSetState::dsBrowse);
  EXPECT_EQ(window.table->RecordCount(), 5);
  EXPECT_EQ(window.database.rowCount(QStringLiteral("訂貨主檔")), 5);
  EXPECT_EQ(window.grid->HighlightedRow(), window.table->CurrentDisplayRow());
}

TEST(GridKeys, EscCancelsAPendingEdit) {
  GridWindow window(5);
  window.table->Edit();
  window.table->FieldByName(QStringLiteral("客戶編號"))->SetAsString(QStringLiteral("ZZZZZ"));
  QTest::keyClick(window.grid, Qt::Key_Escape);
  EXPECT_EQ(window.table->State(), data::TDataSetState::dsBrowse);
  // The grid must show the old value again, and the query below shows that the edit was not
  // written on the way.
  EXPECT_EQ(window.grid->CellText(0, 1), QStringLiteral("C0001"));
  EXPECT_EQ(window.database.scalar(
                QStringLiteral("SELECT \"客戶編號\" FROM \"訂貨主檔\" WHERE \"訂單號碼\" = 1")),
            QVariant(QStringLiteral("C0001")));
}

TEST(GridKeys, AMoveDiscardsAPendingInsert) {
  GridWindow window(5);
  // No field is filled in, so the move has nothing to write and drops the blank record. An edit
  // with a changed field is written by the move instead, as the next test shows.
  window.table->Insert();
  QTest::keyClick(window.grid, Qt::Key_Down);
  EXPECT_EQ(window.table->State(), data::TDataSetState::dsBrowse);
  EXPECT_EQ(window.table->RecordCount(), 5);
  EXPECT_EQ(window.database.rowCount(QStringLiteral("訂貨主檔")), 5);
}

TEST(GridKeys, AMoveThatFailsIsReportedAndTheGridGoesOn) {
  GridWindow window(5);
  // The trigger refuses each update of the table with a known text, so the write that the move
  // sets off is bound to fail.
  window.database.execute(
      QStringLiteral("CREATE TRIGGER refuse_changes BEFORE UPDATE ON \"訂貨主檔\" "
                     "BEGIN SELECT RAISE(ABORT, 'changes refused'); END"));
  window.table->Edit();
  window.table->FieldByName(QStringLiteral("客戶編號"))->SetAsString(QStringLiteral("ZZZZZ"));
  {
    // The answerer has to exist before the key is sent, because a modal box would otherwise hold
    // up keyClick until someone closed it. Its block limits it to this one key press.
    test_support::ModalBoxAnswerer answerer(test_support::ModalBoxAnswerer::Answer::ClickOk);
    QTest::keyClick(window.grid, Qt::Key_Down);
    // Ends the test if no box came, since the next line reads the first text.
    ASSERT_EQ(answerer.Count(), 1);
    EXPECT_TRUE(answerer.Texts().front().contains(QStringLiteral("changes refused")));
  }
  // A refused write leaves the edit pending and the same order current, so the user's input is not
  // lost.
  EXPECT_EQ(window.table->State(), data::TDataSetState::dsEdit);
  EXPECT_EQ(window.currentOrder(), 1);
  // The edit must be cancelled first: while it is pending, Down would try the same write and be
  // refused again. After Esc there is nothing to write and Down goes from order 1 to 2.
  QTest::keyClick(window.grid, Qt::Key_Escape);
  QTest::keyClick(window.grid, Qt::Key_Down);
  EXPECT_EQ(window.currentOrder(), 2);
  EXPECT_EQ(window.grid->HighlightedRow(), 1);
}

}  // namespace
