/*
 * Reads the grid through Qt's accessibility layer, as a screen reader would, and compares the
 * answers with the table behind it. Each test builds its own GridWindow, turns it into an
 * accessible table with tableOf, and reads single cells with cellText or the table interface. Rows
 * are counted from the top of the screen and not from the first record, so a scrolled grid shifts
 * them. The last two tests fix what an open but empty table and a closed one report.
 */
#include <gtest/gtest.h>

#include <QAccessible>

#include "DBGridTest.h"

namespace {

using grid_test::GridWindow;

QAccessibleInterface& tableOf(const GridWindow& window) {
  // Qt keeps the interface in its own cache and owns it, so nothing here deletes it.
  QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(window.grid);
  // The ASSERT macros need a function returning void, so a missing table is reported by an
  // exception, which ends the test before a null pointer is used.
  if (!grid || !grid->tableInterface()) throw std::runtime_error("the grid is no accessible table");
  return *grid;
}

QString cellText(const GridWindow& window, int row, int column) {
  // The cell is used unchecked, so the row and column must exist in the table.
  return tableOf(window).tableInterface()->cellAt(row, column)->text(QAccessible::Name);
}

TEST(GridAccessibility, IsATableNamedByItsComponentName) {
  GridWindow window(3);
  QAccessibleInterface& grid = tableOf(window);
  EXPECT_EQ(grid.role(), QAccessible::Table);
  EXPECT_EQ(grid.text(QAccessible::Name), QStringLiteral("DBGrid1"));
  EXPECT_EQ(grid.tableInterface()->columnCount(), 14);
  EXPECT_EQ(grid.tableInterface()->rowCount(), 3);
}

TEST(GridAccessibility, CellsReadTheDisplayTextAndTitlesHeadTheColumns) {
  GridWindow window(3);
  EXPECT_EQ(cellText(window, 1, 1), QStringLiteral("C0002"));
  // Both indexes count from 0, so row 2 is the third order and column 0 holds its number.
  EXPECT_EQ(cellText(window, 2, 0), QStringLiteral("3"));
  QAccessibleInterface* cell = tableOf(window).tableInterface()->cellAt(0, 8);
  const QList<QAccessibleInterface*> headers = cell->tableCellInterface()->columnHeaderCells();
  ASSERT_EQ(headers.size(), 1);
  EXPECT_EQ(headers.front()->text(QAccessible::Name), QStringLiteral("收貨人"));
  EXPECT_EQ(headers.front()->role(), QAccessible::ColumnHeader);
}

TEST(GridAccessibility, TheSelectedRowIsTheCurrentRecord) {
  GridWindow window(3);
  QAccessibleTableInterface& table = *tableOf(window).tableInterface();
  EXPECT_EQ(table.selectedRows(), QList<int>{0});
  // The interface was fetched before the move, so it has to answer from the present state: the
  // selection goes from row 0 to row 2, the last of three.
  window.table->Last();
  EXPECT_EQ(table.selectedRows(), QList<int>{2});
  EXPECT_TRUE(table.cellAt(2, 5)->state().selected);
  EXPECT_FALSE(table.cellAt(0, 5)->state().selected);
}

TEST(GridAccessibility, RowsAreThoseOnScreen) {
  GridWindow window(100);
  window.table->Last();
  QAccessibleTableInterface& table = *tableOf(window).tableInterface();
  const int top = window.grid->TopRow();
  // TopRow counts records from 0 while order numbers start at 1. With a top row of 90, the first
  // screen row reads 91 and the last record is selected at row 99 - 90 = 9.
  EXPECT_EQ(cellText(window, 0, 0), QString::number(top + 1));
  EXPECT_EQ(table.selectedRows(), QList<int>{99 - top});
}

TEST(GridAccessibility, ChildrenAreTheTitlesThenTheCellsRowByRow) {
  GridWindow window(2);
  QAccessibleInterface& grid = tableOf(window);
  // One line of 14 titles and two rows of 14 cells make 42 children. A cell's index is 14 * (row +
  // 1) + column, so child 15 is row 0, column 1.
  ASSERT_EQ(grid.childCount(), 14 * 3);
  EXPECT_EQ(grid.child(1)->text(QAccessible::Name), QStringLiteral("客戶編號"));
  EXPECT_EQ(grid.child(14 + 1)->text(QAccessible::Name), QStringLiteral("C0001"));
  // These are the first and last title and the first and last cell, the places where an index
  // would slip over an edge.
  for (int index : {0, 13, 14, 41}) EXPECT_EQ(grid.indexOfChild(grid.child(index)), index);
}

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

TEST(GridAccessibility, ClosedTableHasOneUntitledColumnAboveTheBlankRowItDraws) {
  GridWindow window(3, /*open=*/false);
  QAccessibleTableInterface& table = *tableOf(window).tableInterface();
  EXPECT_EQ(table.columnCount(), 1);
  ASSERT_EQ(table.rowCount(), 1);
  // Unlike the blank row of an open empty table, this one is not selected, because there is no
  // current record or insertion place to show.
  EXPECT_TRUE(table.selectedRows().isEmpty());
  QAccessibleInterface* cell = table.cellAt(0, 0);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->text(QAccessible::Name), QString());
  EXPECT_FALSE(cell->state().selected);
  // The accessible rectangle is in screen coordinates, so only its size is compared with the
  // grid's own.
  EXPECT_EQ(cell->rect().size(), window.grid->DataCellRect(0, 0).size());
  // One title and one blank cell.
  EXPECT_EQ(tableOf(window).childCount(), 2);
}

}  // namespace
