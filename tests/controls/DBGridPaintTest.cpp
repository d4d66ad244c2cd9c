/*
 * Checks what the grid draws by grabbing it into an image and reading pixels back. A test puts the
 * table of a GridWindow into some state, calls paintedGrid, then asks the grid where a cell lies
 * and inspects that rectangle with fillOf or markPixels. The expected highlight comes from the
 * grid's own palette, so no colour is fixed here.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPalette>

#include "DBGridTest.h"

namespace {

using grid_test::GridWindow;

QImage paintedGrid(const GridWindow& window) {
  return window.grid->grab().toImage();
}

// The colour a cell is filled with, away from its text.
QColor fillOf(const QImage& image, const QRect& cell) {
  return image.pixelColor(cell.topLeft() + QPoint(1, 1));
}

// How many pixels of an indicator cell differ from its background: the mark's size.
int markPixels(const QImage& image, const QRect& cell) {
  // The background is sampled one pixel inside the top left corner, so a mark must not cover that
  // pixel.
  const QColor background = fillOf(image, cell);
  int marked = 0;
  // QRect's bottom() and right() are inclusive, hence <= in both loops.
  for (int y = cell.top(); y <= cell.bottom(); ++y) {
    for (int x = cell.left(); x <= cell.right(); ++x) {
      if (image.pixelColor(x, y) != background) ++marked;
    }
  }
  return marked;
}

QColor highlight(const GridWindow& window) {
  return window.grid->palette().color(QPalette::Active, QPalette::Highlight);
}

TEST(GridPaint, OnlyTheCurrentRowIsHighlightedAndMarked) {
  GridWindow window(5);
  window.table->MoveBy(2);
  const QImage image = paintedGrid(window);
  for (int row = 0; row < 5; ++row) {
    SCOPED_TRACE(row);
    const bool current = row == 2;
    // Comparing two booleans tests both directions: row 2 must be highlighted, and the other four
    // must not.
    EXPECT_EQ(fillOf(image, window.grid->DataCellRect(row, 3)) == highlight(window), current);
    EXPECT_EQ(markPixels(image, window.grid->IndicatorRect(row)) > 0, current);
  }
}

TEST(GridPaint, HighlightStaysWithoutTheFocus) {
  GridWindow window(5);
  window.otherControl->setFocus();
  ASSERT_FALSE(window.grid->hasFocus());
  const QImage image = paintedGrid(window);
  EXPECT_EQ(fillOf(image, window.grid->DataCellRect(0, 0)), highlight(window));
}

TEST(GridPaint, IndicatorShowsADifferentMarkForBrowseEditAndInsert) {
  GridWindow window(5);
  const auto currentMark = [&] {
    return paintedGrid(window).copy(window.grid->IndicatorRect(window.table->CurrentDisplayRow()));
  };
  const QImage browse = currentMark();
  window.table->Edit();
  const QImage edit = currentMark();
  // The edit has to end first, so that Insert starts from browsing as Edit did.
  window.table->Cancel();
  window.table->Insert();
  const QImage insert = currentMark();
  EXPECT_NE(browse, edit);
  EXPECT_NE(browse, insert);
  EXPECT_NE(edit, insert);
  // Differing images could still include a blank one, so the marks are counted too.
  EXPECT_GT(markPixels(insert, insert.rect()), 0);
  EXPECT_GT(markPixels(edit, edit.rect()), 0);
}

TEST(GridPaint, ClosedTableShowsNoMarkAndNoHighlight) {
  GridWindow window(5, /*open=*/false);
  const QImage image = paintedGrid(window);
  EXPECT_EQ(markPixels(image, window.grid->IndicatorRect(0)), 0);
  EXPECT_NE(fillOf(image, window.grid->DataCellRect(0, 0)), highlight(window));
  EXPECT_EQ(window.grid->TitleRect(0).width(), 64);
}

TEST(GridPaint, EmptyTableShowsItsBlankRowHighlightedWithTheArrow) {
  GridWindow window(0);
  const QImage image = paintedGrid(window);
  EXPECT_GT(markPixels(image, window.grid->IndicatorRect(0)), 0);
  EXPECT_EQ(fillOf(image, window.grid->DataCellRect(0, 0)), highlight(window));
  EXPECT_NE(fillOf(image, window.grid->DataCellRect(1, 0)), highlight(window));
}

}  // namespace
