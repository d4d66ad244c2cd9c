/*
 * Sends mouse presses, double clicks and drags to the grid and checks the current order, the
 * focus, the raised events and the columns. Points are taken from the grid's own rectangles, so
 * the tests hold for different fonts and sizes. Screen rows count from 0 and orders from 1, so in
 * an unscrolled grid without a pending insert, row 3 shows order 4. Double clicks run through a
 * table of cases, with pointAt turning a named place into a point once the window exists.
 */
#include <gtest/gtest.h>

#include "DBGridTest.h"

namespace {

using grid_test::GridWindow;

TEST(GridMouse, PressOnARowMakesItsRecordCurrentAndTakesTheFocus) {
  GridWindow window(10);
  // The focus is moved away first, so that finding it on the grid afterwards proves the press took
  // it.
  window.otherControl->setFocus();
  QTest::mouseClick(window.grid, Qt::LeftButton, {}, window.cellPoint(3));
  EXPECT_EQ(window.currentOrder(), 4);
  EXPECT_TRUE(window.grid->hasFocus());
  EXPECT_EQ(window.grid->HighlightedRow(), 3);
}

TEST(GridMouse, PressOnAnIndicatorCellOrWithAnyButtonMovesToo) {
  GridWindow window(10);
  QTest::mouseClick(window.grid, Qt::LeftButton, {}, window.grid->IndicatorRect(5).center());
  EXPECT_EQ(window.currentOrder(), 6);
  // A right press on row 2 must select order 3 just as a left press would.
  QTest::mouseClick(window.grid, Qt::RightButton, {}, window.cellPoint(2, 4));
  EXPECT_EQ(window.currentOrder(), 3);
}

TEST(GridMouse, PressOnATitleOrBelowTheRowsKeepsTheCurrentRecord) {
  GridWindow window(3);
  // Starting from the second order shows that the press neither moves the record nor goes back to
  // the first.
  window.table->Next();
  QTest::mouseClick(window.grid, Qt::LeftButton, {}, window.grid->TitleRect(2).center());
  EXPECT_EQ(window.currentOrder(), 2);
  // Three row heights below row 2 is where row 5 would be, past the three rows that exist.
  const QPoint belowRows =
      window.cellPoint(2) + QPoint(0, 3 * window.grid->DataCellRect(0, 0).height());
  QTest::mouseClick(window.grid, Qt::LeftButton, {}, belowRows);
  EXPECT_EQ(window.currentOrder(), 2);
}

TEST(GridMouse, PressBelowAPendingInsertGoesToTheRecordThatRowShowed) {
  GridWindow window(10);
  window.table->Next();
  // The blank record takes row 1, ahead of order 2, and pushes the later orders down by one, so
  // order 4 is shown in row 4.
  window.table->Insert();
  ASSERT_EQ(window.grid->CellText(4, 1), QStringLiteral("C0004"));
  QTest::mouseClick(window.grid, Qt::LeftButton, {}, window.cellPoint(4));
  EXPECT_EQ(window.table->State(), data::TDataSetState::dsBrowse);
  // The press drops the insert and the rows close up, after which row 4 would show order 5. The
  // target must therefore be the record seen at the time of the press.
  EXPECT_EQ(window.currentOrder(), 4);
  EXPECT_EQ(window.table->RecordCount(), 10);
}

TEST(GridMouse, PressAboveAPendingInsertGoesToTheRecordThatRowShowed) {
  GridWindow window(10);
  window.table->MoveBy(5);
  // The insert sits at row 5, ahead of order 6. Rows above it are not shifted, so row 2 is order 3
  // both before and after the insert is dropped.
  window.table->Insert();
  QTest::mouseClick(window.grid, Qt::LeftButton, {}, window.cellPoint(2));
  EXPECT_EQ(window.table->State(), data::TDataSetState::dsBrowse);
  EXPECT_EQ(window.currentOrder(), 3);
}

enum class Place { Title, BelowRows, OtherRow, OtherRowIndicator, CurrentRow, ScrollBar };

// One double click and its outcome. orderWhenRaised is compared only if the event is expected, so
// cases that raise nothing leave it at 0.
struct DoubleClickCase {
  const char* name;
  Place place;
  Qt::MouseButton button;
  bool open;
  int raised;           // times OnDblClick was raised
  int orderWhenRaised;  // the current order the handler saw
  int orderAfterwards;
};

// Places are resolved against a live window, because the rectangles depend on its fonts and
// layout.
QPoint pointAt(const GridWindow& window, Place place) {
  const controls::TDBGrid& grid = *window.grid;
  switch (place) {
    case Place::Title:
      return grid.TitleRect(0).center();
    case Place::BelowRows:
      // 40 pixels in from the left edge and 5 above the bottom one. The window has to be tall
      // enough for its rows to end above that point.
      return grid.CellArea().bottomLeft() + QPoint(40, -5);
    case Place::OtherRow:
      return window.cellPoint(2);
    case Place::OtherRowIndicator:
      return grid.IndicatorRect(1).center();
    case Place::CurrentRow:
      return window.cellPoint(0);
    case Place::ScrollBar:
      return grid.VerticalScrollBar()->geometry().center();
  }
  return {};
}

class GridDoubleClick : public testing::TestWithParam<DoubleClickCase> {};

// The first press moves the record before the event is raised, so a handler sees the row that was
// clicked: a double click on row 2 reports order 3. Other buttons still move the record but raise
// nothing.
TEST_P(GridDoubleClick, RaisesOnDblClickOnlyForTheLeftButtonAmongTheCells) {
  const DoubleClickCase& expected = GetParam();
  GridWindow window(3, expected.open);
  window.doubleClick(pointAt(window, expected.place), expected.button);
  EXPECT_EQ(window.doubleClicks, expected.raised);
  if (expected.raised > 0) {
    // The cast brings the grid to the base type before the pointers are compared with the recorded
    // sender.
    EXPECT_EQ(window.doubleClickSender, static_cast<core::TObject*>(window.grid));
    EXPECT_EQ(window.orderAtDoubleClick, expected.orderWhenRaised);
  }
  EXPECT_EQ(window.currentOrder(), expected.orderAfterwards);
  // The scroll bar case makes no demand on the focus; in the others the grid must have it.
  EXPECT_TRUE(window.grid->hasFocus() || expected.place == Place::ScrollBar);
}

// With the table closed the current order reads 0, and the event is still raised once, over a
// title as well as below the rows.
INSTANTIATE_TEST_SUITE_P(
    Places, GridDoubleClick,
    testing::Values(
        DoubleClickCase{"OnTitleKeepsCurrentRecord", Place::Title, Qt::LeftButton, true, 1, 1, 1},
        DoubleClickCase{"BelowRowsKeepsCurrentRecord", Place::BelowRows, Qt::LeftButton, true, 1, 1,
                        1},
        DoubleClickCase{"OnOtherRowMovesFirst", Place::OtherRow, Qt::LeftButton, true, 1, 3, 3},
        DoubleClickCase{"OnOtherRowsIndicatorMovesFirst", Place::OtherRowIndicator, Qt::LeftButton,
                        true, 1, 2, 2},
        DoubleClickCase{"OnCurrentRow", Place::CurrentRow, Qt::LeftButton, true, 1, 1, 1},
        DoubleClickCase{"RightButtonRaisesNothing", Place::OtherRow, Qt::RightButton, true, 0, 0,
                        3},
        DoubleClickCase{"MiddleButtonRaisesNothing", Place::OtherRow, Qt::MiddleButton, true, 0, 0,
                        3},
        DoubleClickCase{"OnScrollBarRaisesNothing", Place::ScrollBar, Qt::LeftButton, true, 0, 0,
                        1},
        DoubleClickCase{"ClosedTableStillRaises", Place::Title, Qt::LeftButton, false, 1, 0, 0},
        DoubleClickCase{"ClosedTableBelowRowsStillRaises", Place::BelowRows, Qt::LeftButton, false,
                        1, 0, 0}),
    [](const testing::TestParamInfo<DoubleClickCase>& info) { return info.param.name; });

TEST(GridMouse, DraggingATitleBoundaryResizesTheColumn) {
  GridWindow window(3);
  const QRect title = window.grid->TitleRect(1);
  // The right edge of a QRect is its last pixel inside, so one more is the boundary to the next
  // title.
  const QPoint boundary(title.right() + 1, title.center().y());
  QTest::mousePress(window.grid, Qt::LeftButton, {}, boundary);
  QTest::mouseMove(window.grid, boundary + QPoint(30, 0));
  QTest::mouseRelease(window.grid, Qt::LeftButton, {}, boundary + QPoint(30, 0));
  EXPECT_EQ(window.grid->Column(1).width, title.width() + 30);
  // Dragging in the titles must not count as a press on a row.
  EXPECT_EQ(window.currentOrder(), 1);
}

TEST(GridMouse, DraggingATitleSidewaysMovesTheColumn) {
  GridWindow window(3);
  window.table->Next();
  const QPoint from = window.grid->TitleRect(0).center();
  const QPoint to = window.grid->TitleRect(2).center();
  QTest::mousePress(window.grid, Qt::LeftButton, {}, from);
  // The pointer passes the midpoint before it reaches the target, so the drag arrives as more than
  // one move.
  QTest::mouseMove(window.grid, (from + to) / 2);
  QTest::mouseMove(window.grid, to);
  QTest::mouseRelease(window.grid, Qt::LeftButton, {}, to);
  // The dragged title lands in the place where it was dropped and the two it passed shift left:
  // columns 0, 1, 2 become 1, 2, 0.
  EXPECT_EQ(window.grid->Column(0).title, QStringLiteral("客戶編號"));
  EXPECT_EQ(window.grid->Column(1).title, QStringLiteral("員工編號"));
  EXPECT_EQ(window.grid->Column(2).title, QStringLiteral("訂單號碼"));
  // The values move with their title: row 1 now shows order number 2 in column 2.
  EXPECT_EQ(window.grid->CellText(1, 2), QStringLiteral("2"));
  EXPECT_EQ(window.currentOrder(), 2);
}

}  // namespace
