/*
 * Checks how the grid presents itself to a screen reader through Qt's accessibility interfaces: as
 * a table whose rows are the records of the data table behind it, under a row of column titles.
 * Each test builds its own window with a chosen number of records, then compares names, states,
 * rectangles and child indexes with what the grid and its table hold, in several cases after
 * moving the table's cursor. Table rows and columns count from zero without the titles, while
 * child indexes put the titles first. An empty and a closed table are covered too, since both
 * still show one blank row.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QTest>

#include "DBGridTest.h"

namespace {

using grid_test::GridWindow;

// Returns the general interface and not the table one, because callers also need its role,
// children and focus. It throws when either is absent, so they can use tableInterface() unchecked.
QAccessibleInterface& tableOf(const GridWindow& window) {
  QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(window.grid);
  if (!grid || !grid->tableInterface()) throw std::runtime_error("the grid is no accessible table");
  return *grid;
}

// The cell must exist: cellAt gives null for a row past the last one, and the result is used at
// once.
QString cellText(const GridWindow& window, int row, int column) {
  return tableOf(window).tableInterface()->cellAt(row, column)->text(QAccessible::Name);
}

// No accessible name is set here, so the component's name stands in for it. The row count is that
// of the records; the titles are not counted as a row.
TEST(GridAccessibility, IsATableNamedByItsComponentName) {
  GridWindow window(3);
  QAccessibleInterface& grid = tableOf(window);
  EXPECT_EQ(grid.role(), QAccessible::Table);
  EXPECT_EQ(grid.text(QAccessible::Name), QStringLiteral("DBGrid1"));
  EXPECT_EQ(grid.tableInterface()->columnCount(), 14);
  EXPECT_EQ(grid.tableInterface()->rowCount(), 3);
}

// Record n is on row n - 1, so row 1 reads C0002 and row 2 has the number 3.
TEST(GridAccessibility, CellsReadTheDisplayTextAndTitlesHeadTheColumns) {
  GridWindow window(3);
  EXPECT_EQ(cellText(window, 1, 1), QStringLiteral("C0002"));
  EXPECT_EQ(cellText(window, 2, 0), QStringLiteral("3"));
  // The title is reached from a cell, the way a reader finds what a value means: column 8 must
  // lead to exactly one header.
  QAccessibleInterface* cell = tableOf(window).tableInterface()->cellAt(0, 8);
  const QList<QAccessibleInterface*> headers = cell->tableCellInterface()->columnHeaderCells();
  ASSERT_EQ(headers.size(), 1);
  EXPECT_EQ(headers.front()->text(QAccessible::Name), QStringLiteral("收貨人"));
  EXPECT_EQ(headers.front()->role(), QAccessible::ColumnHeader);
}

// The selection follows the table's cursor: Last() moves to the third record, and row 2 becomes
// selected without any click on the grid. A cell in the middle of the row shows that the whole row
// counts as selected.
TEST(GridAccessibility, TheSelectedRowIsTheCurrentRecord) {
  GridWindow window(3);
  QAccessibleTableInterface& table = *tableOf(window).tableInterface();
  EXPECT_EQ(table.selectedRows(), QList<int>{0});
  window.table->Last();
  EXPECT_EQ(table.selectedRows(), QList<int>{2});
  EXPECT_TRUE(table.cellAt(2, 5)->state().selected);
  EXPECT_FALSE(table.cellAt(0, 5)->state().selected);
}

TEST(GridAccessibility, IsNamedAndDescribedAsTheProgramNamesIt) {
  GridWindow window(3);
  // A name set by the program takes the place of the component name that the grid otherwise
  // reports.
  window.grid->setAccessibleName(QStringLiteral("Orders"));
  window.grid->setAccessibleDescription(QStringLiteral("Every order, one a row"));
  EXPECT_EQ(tableOf(window).text(QAccessible::Name), QStringLiteral("Orders"));
  EXPECT_EQ(tableOf(window).text(QAccessible::Description),
            QStringLiteral("Every order, one a row"));
}

// A reader counts the orders, not the rows on screen, and reads any of them by its row.
TEST(GridAccessibility, RowsAreTheRecordsWhereverTheGridIsScrolled) {
  GridWindow window(100);
  QAccessibleTableInterface& table = *tableOf(window).tableInterface();
  EXPECT_EQ(table.rowCount(), 100);
  // Row 80 holds record 81. It is scrolled out of view, yet its cell exists and can be read; only
  // its rectangle is empty, as it has no place on screen.
  QAccessibleInterface* farBelow = table.cellAt(80, 0);
  ASSERT_NE(farBelow, nullptr);
  EXPECT_EQ(farBelow->text(QAccessible::Name), QStringLiteral("81"));
  EXPECT_TRUE(farBelow->state().offscreen);
  EXPECT_TRUE(farBelow->rect().isEmpty());
  // Rows run from 0 to 99 here, so 100 is the first one without a cell.
  EXPECT_EQ(table.cellAt(100, 0), nullptr);

  window.table->Last();
  // Makes sure that the grid has really scrolled; otherwise row 0 would still be in view and the
  // offscreen check below would mean nothing.
  ASSERT_GT(window.grid->TopRow(), 0);
  EXPECT_EQ(table.selectedRows(), QList<int>{99});
  EXPECT_EQ(cellText(window, 99, 0), QStringLiteral("100"));
  EXPECT_EQ(cellText(window, 0, 0), QStringLiteral("1"));
  EXPECT_TRUE(table.cellAt(0, 0)->state().offscreen);
  QAccessibleInterface* last = table.cellAt(99, 0);
  EXPECT_FALSE(last->state().offscreen);
  EXPECT_EQ(last->rect().size(), window.grid->DataCellRect(99, 0).size());
  // rect() and childAt both use screen coordinates, so the centre of a visible cell must lead back
  // to the very same interface.
  EXPECT_EQ(tableOf(window).childAt(last->rect().center().x(), last->rect().center().y()), last);
}

// As in a table view that selects rows: the focus is the current row's first cell, and only
// while the grid has the keyboard.
TEST(GridAccessibility, TheCurrentRowsCellIsTheFocusedChildWhileTheGridHasTheFocus) {
  GridWindow window(30);
  QAccessibleInterface& grid = tableOf(window);
  QAccessibleTableInterface& table = *grid.tableInterface();
  ASSERT_TRUE(window.grid->hasFocus());
  EXPECT_EQ(grid.focusChild(), table.cellAt(0, 0));
  EXPECT_TRUE(table.cellAt(0, 0)->state().focused);

  // Moves from row 0 to row 25, and the focus has to follow to that row's first cell, leaving both
  // the old row and the neighbouring cell.
  window.table->MoveBy(25);
  EXPECT_EQ(grid.focusChild(), table.cellAt(25, 0));
  EXPECT_TRUE(table.cellAt(25, 0)->state().focused);
  EXPECT_FALSE(table.cellAt(25, 1)->state().focused);
  EXPECT_FALSE(table.cellAt(0, 0)->state().focused);
  // The 14 titles come first, then 25 full rows of 14 cells: 14 + 25 * 14 = 364, which is 14 * 26.
  EXPECT_EQ(grid.indexOfChild(grid.focusChild()), 14 * 26);

  window.otherControl->setFocus();
  QTRY_VERIFY(!window.grid->hasFocus());
  EXPECT_EQ(grid.focusChild(), nullptr);
  EXPECT_FALSE(table.cellAt(25, 0)->state().focused);
  EXPECT_EQ(table.selectedRows(), QList<int>{25}) << "the selection is always shown";
}

// Cells a reader asked for are let go once many are kept; those it holds on screen stay valid.
TEST(GridAccessibility, AReaderWalkingALargeTableKeepsTheCellsOnScreen) {
  GridWindow window(1000);
  // Rows are still being fetched after the window is built, so the test waits for the end; the row
  // count and the walk below need all 1000.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !window.table->FetchingRows(); }, 60000));
  QAccessibleTableInterface& table = *tableOf(window).tableInterface();
  ASSERT_EQ(table.rowCount(), 1000);
  QAccessibleInterface* onScreen = table.cellAt(1, 2);
  // The id lets the test ask Qt later whether the interface is still registered, without touching
  // a pointer that may have been freed.
  const QAccessible::Id onScreenId = QAccessible::uniqueId(onScreen);
  // Asks for 14,000 cells, far more than are on screen, to make the grid let go of some.
  for (int row = 0; row < 1000; ++row) {
    for (int column = 0; column < 14; ++column) ASSERT_NE(table.cellAt(row, column), nullptr);
  }
  EXPECT_EQ(QAccessible::accessibleInterface(onScreenId), onScreen);
  // The same object must come back, not a new one for the same cell, or a reader holding the first
  // would be left with a stale one.
  EXPECT_EQ(table.cellAt(1, 2), onScreen);
  EXPECT_EQ(table.cellAt(999, 13)->text(QAccessible::Name), window.grid->CellText(999, 13));
}

// A cell's index is 14 * (row + 1) + column. With two records that makes 42 children: 0 and 13 are
// the first and last titles, 14 is the first cell and 41 the last, and 14 + 1 is row 0, column 1.
TEST(GridAccessibility, ChildrenAreTheTitlesThenTheCellsRowByRow) {
  GridWindow window(2);
  QAccessibleInterface& grid = tableOf(window);
  ASSERT_EQ(grid.childCount(), 14 * 3);
  EXPECT_EQ(grid.child(1)->text(QAccessible::Name), QStringLiteral("客戶編號"));
  EXPECT_EQ(grid.child(14 + 1)->text(QAccessible::Name), QStringLiteral("C0001"));
  for (int index : {0, 13, 14, 41}) EXPECT_EQ(grid.indexOfChild(grid.child(index)), index);
}

// An open table without records still reports one row, and that row is selected although it holds
// no record, so a reader has a cell from which to reach the titles.
TEST(GridAccessibility, OpenEmptyTableHasTitledColumnsAboveOneBlankSelectedRow) {
  GridWindow window(0);
  QAccessibleTableInterface& table = *tableOf(window).tableInterface();
  ASSERT_EQ(table.columnCount(), 14);
  ASSERT_EQ(table.rowCount(), 1);
  EXPECT_EQ(table.selectedRows(), QList<int>{0});
  // A reader finds a column's title through the header of the first row's cell.
  for (int column : {0, 8, 13}) {
    QAccessibleInterface* cell = table.cellAt(0, column);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->text(QAccessible::Name), QString());
    const QList<QAccessibleInterface*> headers = cell->tableCellInterface()->columnHeaderCells();
    ASSERT_EQ(headers.size(), 1);
    EXPECT_EQ(headers.front()->text(QAccessible::Name), window.grid->Column(column).title);
  }
  EXPECT_EQ(table.cellAt(0, 8)->tableCellInterface()->columnHeaderCells().front()->text(
                QAccessible::Name),
            QStringLiteral("收貨人"));
}

// Unlike an open empty table, a closed one has no selected row and no columns of its own. The two
// children are the single column's header and the blank cell below it.
TEST(GridAccessibility, ClosedTableHasOneUntitledColumnAboveTheBlankRowItDraws) {
  GridWindow window(3, /*open=*/false);
  QAccessibleTableInterface& table = *tableOf(window).tableInterface();
  EXPECT_EQ(table.columnCount(), 1);
  ASSERT_EQ(table.rowCount(), 1);
  EXPECT_TRUE(table.selectedRows().isEmpty());
  QAccessibleInterface* cell = table.cellAt(0, 0);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->text(QAccessible::Name), QString());
  EXPECT_FALSE(cell->state().selected);
  EXPECT_EQ(cell->rect().size(), window.grid->DataCellRect(0, 0).size());
  EXPECT_EQ(tableOf(window).childCount(), 2);
}

}  // namespace
