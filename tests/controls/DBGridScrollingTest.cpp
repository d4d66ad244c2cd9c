/*
 * Checks that a grid, its vertical scroll bar and the data set under it stay on the same record,
 * whichever of them starts the move. Moves made on the data set run as parameterised cases; the
 * others arrive as mouse events on parts of the bar or as wheel events on the grid. Each test
 * builds its own GridWindow with orders numbered from 1, so order n lies on display row n - 1.
 * Tests over an open table call expectGridFollowsTable after moving, which compares the highlight,
 * the rows on screen and the bar with the table.
 */
#include <gtest/gtest.h>

#include <QStyle>
#include <QStyleOptionSlider>
#include <QWheelEvent>
#include <functional>

#include "DBGridTest.h"

namespace {

using grid_test::GridWindow;
using grid_test::scrollBarPart;

constexpr int orderCount = 100;

// Qt counts one notch of an ordinary wheel as 120 units of angle, and a negative angle scrolls
// down, so -4 notches become -480. sendEvent delivers before it returns, so a caller can check the
// result on its next line.
void turnWheel(QWidget& widget, int notches) {
  const QPointF centre = QRectF(widget.rect()).center();
  QWheelEvent event(centre, widget.mapToGlobal(centre), QPoint(), QPoint(0, 120 * notches),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(&widget, &event);
}

// What the grid shows must agree with the data set after every move, whoever made it.
void expectGridFollowsTable(const GridWindow& window) {
  const controls::TDBGrid& grid = *window.grid;
  const data::TDataSet& table = *window.table;
  EXPECT_EQ(grid.HighlightedRow(), table.CurrentDisplayRow());
  EXPECT_GE(table.CurrentDisplayRow(), grid.TopRow());
  // Counts only rows wholly on screen: with top row 31 and 20 whole rows, the current row must lie
  // from 31 to 50.
  EXPECT_LT(table.CurrentDisplayRow(), grid.TopRow() + grid.FullyVisibleRows());
  // The bar stands for every row, the pending new one included.
  EXPECT_EQ(grid.VerticalScrollBar()->value(), table.CurrentDisplayRow());
  EXPECT_EQ(grid.VerticalScrollBar()->maximum(), table.DisplayRowCount() - 1);
  // RecNo counts from 1 and the bar from 0, so record 51 stands at 50. In other states only
  // display rows are compared.
  if (table.State() == data::TDataSetState::dsBrowse) {
    EXPECT_EQ(grid.VerticalScrollBar()->value(), table.RecNo() - 1);
  }
}

// The expected top row is a function and not a number, because how many rows fit is known only
// once the window is built.
struct DataSetMoveCase {
  const char* name;
  std::function<void(data::TDataSet&)> moves;
  // The first display row on screen afterwards, given the rows wholly on screen.
  std::function<int(int visibleRows)> expectedTopRow;
};

class GridFollowingTheDataSet : public testing::TestWithParam<DataSetMoveCase> {};

TEST_P(GridFollowingTheDataSet, HighlightsTheCurrentRecordAndMovesTheWindowOnlyAsNeeded) {
  GridWindow window(orderCount);
  GetParam().moves(*window.table);
  expectGridFollowsTable(window);
  EXPECT_EQ(window.grid->TopRow(), GetParam().expectedTopRow(window.grid->FullyVisibleRows()));
}

// Worked with 20 whole rows: Last shows rows 80 to 99, so the top is 80. MoveBy(50) from row 0
// makes row 50 the bottom one, so the top is 50 - 20 + 1 = 31.
INSTANTIATE_TEST_SUITE_P(
    Moves, GridFollowingTheDataSet,
    testing::Values(DataSetMoveCase{"Last", [](data::TDataSet& table) { table.Last(); },
                                    [](int visible) { return orderCount - visible; }},
                    DataSetMoveCase{"LastThenFirst",
                                    [](data::TDataSet& table) {
                                      table.Last();
                                      table.First();
                                    },
                                    [](int) { return 0; }},
                    DataSetMoveCase{"ForwardPastTheBottomRow",
                                    [](data::TDataSet& table) { table.MoveBy(50); },
                                    [](int visible) { return 50 - visible + 1; }},
                    DataSetMoveCase{"BackWithinTheWindowKeepsIt",
                                    [](data::TDataSet& table) {
                                      table.MoveBy(50);
                                      // Row 47 is still inside the window that ends at row 50, so
                                      // the top row must not change; this needs at least four
                                      // whole rows on screen.
                                      table.MoveBy(-3);
                                    },
                                    [](int visible) { return 50 - visible + 1; }},
                    DataSetMoveCase{"BackAboveTheTopRow",
                                    [](data::TDataSet& table) {
                                      table.Last();
                                      // From row 99 back to row 39, which lies above the window as
                                      // long as no more than 60 rows fit, so row 39 becomes the
                                      // top one.
                                      table.MoveBy(-60);
                                    },
                                    [](int) { return orderCount - 1 - 60; }},
                    // The new row takes the last record's place, which is still on screen.
                    DataSetMoveCase{"InsertBeforeTheLastKeepsTheWindow",
                                    [](data::TDataSet& table) {
                                      table.Last();
                                      table.Insert();
                                    },
                                    [](int visible) { return orderCount - visible; }}),
    [](const testing::TestParamInfo<DataSetMoveCase>& info) { return info.param.name; });

TEST(GridScrollBar, DraggingTheThumbMovesTheRecordOnlyWhenReleased) {
  GridWindow window(orderCount);
  QScrollBar& bar = *window.grid->VerticalScrollBar();
  const QPoint thumb = scrollBarPart(bar, QStyle::SC_ScrollBarSlider).center();
  const QRect groove = scrollBarPart(bar, QStyle::SC_ScrollBarGroove);
  QTest::mousePress(&bar, Qt::LeftButton, {}, thumb);
  QTest::mouseMove(&bar, QPoint(thumb.x(), groove.center().y()));
  QTest::mouseMove(&bar, QPoint(thumb.x(), groove.bottom() + 20));
  QTest::mouseMove(&bar, QPoint(thumb.x(), groove.center().y()));
  // While the thumb is held only the slider position moves. The bar's value must stay on the
  // current row, which the check below compares.
  EXPECT_EQ(window.currentOrder(), 1);
  expectGridFollowsTable(window);
  QTest::mouseRelease(&bar, Qt::LeftButton, {}, QPoint(thumb.x(), groove.center().y()));
  const int orderAfterRelease = window.currentOrder();
  // The middle of the groove stands for about order 50; the wide bounds leave room for the thumb's
  // size and for rounding pixels to rows.
  EXPECT_GT(orderAfterRelease, 30);
  EXPECT_LT(orderAfterRelease, 70);
  expectGridFollowsTable(window);
}

TEST(GridScrollBar, ReleasingTheThumbAtTheBottomGoesToTheLastRecord) {
  GridWindow window(orderCount);
  QScrollBar& bar = *window.grid->VerticalScrollBar();
  const QPoint thumb = scrollBarPart(bar, QStyle::SC_ScrollBarSlider).center();
  const QRect groove = scrollBarPart(bar, QStyle::SC_ScrollBarGroove);
  QTest::mousePress(&bar, Qt::LeftButton, {}, thumb);
  // The pointer goes 20 pixels past the groove, so the thumb is pushed to its end and the bar to
  // its maximum, whatever the thumb's height.
  QTest::mouseMove(&bar, QPoint(thumb.x(), groove.bottom() + 20));
  QTest::mouseRelease(&bar, Qt::LeftButton, {}, QPoint(thumb.x(), groove.bottom() + 20));
  EXPECT_EQ(window.currentOrder(), orderCount);
  expectGridFollowsTable(window);
}

TEST(GridScrollBar, LineDownGoesToTheRecordJustBelowTheRowsOnScreen) {
  GridWindow window(orderCount);
  QScrollBar& bar = *window.grid->VerticalScrollBar();
  QTest::mouseClick(&bar, Qt::LeftButton, {},
                    scrollBarPart(bar, QStyle::SC_ScrollBarAddLine).center());
  // The arrow counts from the rows on screen, not from the current record: with 20 whole rows,
  // orders 1 to 20 show and the click goes to 21, not to 2.
  EXPECT_EQ(window.currentOrder(), window.grid->FullyVisibleRows() + 1);
  expectGridFollowsTable(window);
}

TEST(GridScrollBar, LineUpGoesToTheRecordJustAboveTheRowsOnScreen) {
  GridWindow window(orderCount);
  window.table->Last();
  // Read before the click, since the click scrolls the grid. Display row 80 at the top holds order
  // 81, so the click must land on order 80.
  const int topOrder = window.grid->TopRow() + 1;
  QScrollBar& bar = *window.grid->VerticalScrollBar();
  QTest::mouseClick(&bar, Qt::LeftButton, {},
                    scrollBarPart(bar, QStyle::SC_ScrollBarSubLine).center());
  EXPECT_EQ(window.currentOrder(), topOrder - 1);
  expectGridFollowsTable(window);
}

TEST(GridScrollBar, PageDownMovesByTheRowsOnScreen) {
  GridWindow window(orderCount);
  QScrollBar& bar = *window.grid->VerticalScrollBar();
  QTest::mouseClick(&bar, Qt::LeftButton, {},
                    scrollBarPart(bar, QStyle::SC_ScrollBarAddPage).center());
  // Counted from the current record, here order 1, by one screenful: with 20 whole rows that is
  // order 21.
  EXPECT_EQ(window.currentOrder(), 1 + window.grid->FullyVisibleRows());
  expectGridFollowsTable(window);
}

TEST(GridWheel, EachNotchMovesOneRecordAndTheHighlightFollows) {
  GridWindow window(orderCount);
  turnWheel(*window.grid, -1);
  EXPECT_EQ(window.currentOrder(), 2);
  turnWheel(*window.grid, -4);
  EXPECT_EQ(window.currentOrder(), 6);
  turnWheel(*window.grid, 2);
  EXPECT_EQ(window.currentOrder(), 4);
  expectGridFollowsTable(window);
}

TEST(GridWheel, DoesNothingWhileTheTableIsClosed) {
  GridWindow window(5, /*open=*/false);
  turnWheel(*window.grid, -1);
  EXPECT_FALSE(window.table->Active());
  // Without an open table no row is highlighted, which the grid reports as -1; the wheel must not
  // open the table either.
  EXPECT_EQ(window.grid->HighlightedRow(), -1);
}

TEST(GridLargeTable, LastAndThumbDragShowTheRightRows) {
  constexpr int largeCount = 200000;
  GridWindow window(largeCount);
  window.table->Last();
  // Painting the grid into a picture makes it draw the rows now at the bottom, without waiting for
  // the event loop.
  window.grid->grab();
  expectGridFollowsTable(window);
  EXPECT_EQ(window.grid->CellText(largeCount - 1, 1), QStringLiteral("C200000"));

  QScrollBar& bar = *window.grid->VerticalScrollBar();
  const QPoint thumb = scrollBarPart(bar, QStyle::SC_ScrollBarSlider).center();
  const QRect groove = scrollBarPart(bar, QStyle::SC_ScrollBarGroove);
  QTest::mousePress(&bar, Qt::LeftButton, {}, thumb);
  QTest::mouseMove(&bar, QPoint(thumb.x(), groove.center().y()));
  QTest::mouseRelease(&bar, Qt::LeftButton, {}, QPoint(thumb.x(), groove.center().y()));
  window.grid->grab();
  // Half way down the groove must land between orders 50000 and 150000. One pixel covers many rows
  // here, so no exact order can be expected.
  EXPECT_GT(window.currentOrder(), largeCount / 4);
  EXPECT_LT(window.currentOrder(), largeCount * 3 / 4);
  expectGridFollowsTable(window);
}

}  // namespace
