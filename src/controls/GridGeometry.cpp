/*
 * Computes once, in the constructor, where a grid's columns and rows lie, then answers rectangle
 * and hit questions from those numbers. Painting and mouse handling thus agree as long as both use
 * the same columns, options and scroll offset. A changed width or offset needs a new object, since
 * the columns are copied as plain numbers.
 */
#include "GridGeometry.h"

#include <cstdlib>

#include "GridColumns.h"

namespace controls {

namespace {

constexpr int indicatorWidth = 11;
// Room above and below the text of a data row, and of the title row.
constexpr int dataRowPadding = 3;
constexpr int titleRowPadding = 4;
// How far from a title's edge the pointer may be to grab it.
constexpr int boundaryGrip = 2;

}  // namespace

// Members are initialized in the order the header declares them, so the line widths and row height
// must stay declared ahead of the pitches that add them in.
GridGeometry::GridGeometry(const GridColumns& columns, TDBGridOptions options, int cellTextHeight,
                           int titleTextHeight, QRect cellArea, int horizontalOffset)
    : cellArea_(cellArea),
      resizable_(options.Contains(TDBGridOption::dgColumnResize)),
      columnLineWidth_(options.Contains(TDBGridOption::dgColLines) ? 1 : 0),
      rowLineWidth_(options.Contains(TDBGridOption::dgRowLines) ? 1 : 0),
      rowHeight_(cellTextHeight + dataRowPadding),
      titlePitch_(options.Contains(TDBGridOption::dgTitles)
                      ? titleTextHeight + titleRowPadding + rowLineWidth_
                      : 0),
      indicatorPitch_(
          options.Contains(TDBGridOption::dgIndicator) ? indicatorWidth + columnLineWidth_ : 0) {
  // With DataLeft 12, offset 30, widths 50 and 40 and 1 pixel lines, the left edges are -18 and 33
  // and the content width is 92.
  int left = DataLeft() - horizontalOffset;
  for (int index = 0; index < columns.Count(); ++index) {
    const int width = columns.At(index).width;
    columnLefts_.push_back(left);
    columnWidths_.push_back(width);
    left += width + columnLineWidth_;
    contentWidth_ += width + columnLineWidth_;
  }
}

int GridGeometry::FullyVisibleRows() const {
  return qMax(1, (cellArea_.bottom() + 1 - DataTop()) / RowPitch());
}

int GridGeometry::RowSlots() const {
  const int height = cellArea_.bottom() + 1 - DataTop();
  // Rounds up so that a partly shown last row gets a slot: 110 pixels at a pitch of 20 give 6
  // slots, while FullyVisibleRows gives 5.
  return height <= 0 ? 0 : (height + RowPitch() - 1) / RowPitch();
}

QRect GridGeometry::CornerRect() const {
  // A pitch of 0 makes this size 0 or -1, an empty rectangle, so painting checks the pitches
  // first.
  return {cellArea_.left(), cellArea_.top(), indicatorPitch_ - columnLineWidth_,
          titlePitch_ - rowLineWidth_};
}

QRect GridGeometry::TitleRect(int column) const {
  return {ColumnLeft(column), cellArea_.top(), ColumnWidth(column), titlePitch_ - rowLineWidth_};
}

QRect GridGeometry::IndicatorRect(int rowSlot) const {
  return {cellArea_.left(), rowTop(rowSlot), indicatorPitch_ - columnLineWidth_, rowHeight_};
}

QRect GridGeometry::DataRect(int rowSlot, int column) const {
  return {ColumnLeft(column), rowTop(rowSlot), ColumnWidth(column), rowHeight_};
}

int GridGeometry::columnAt(int x) const {
  if (x < DataLeft()) return -1;
  for (int column = 0; column < ColumnCount(); ++column) {
    const int left = ColumnLeft(column);
    if (x >= left && x < left + ColumnWidth(column) + columnLineWidth_) return column;
  }
  return -1;
}

int GridGeometry::boundaryAt(int x) const {
  for (int column = 0; column < ColumnCount(); ++column) {
    const int edge = ColumnLeft(column) + ColumnWidth(column);
    // Edges scrolled under the indicator cannot be grabbed. An edge at 100 answers for x from 98
    // to 102; if two edges are in reach, the left column wins.
    if (edge >= DataLeft() && std::abs(x - edge) <= boundaryGrip) return column;
  }
  return -1;
}

GridHit GridGeometry::HitTest(QPoint point) const {
  GridHit hit;
  if (!cellArea_.contains(point)) return hit;
  if (point.y() < DataTop()) {
    // Boundaries come first because their grip reaches into the neighbouring title and the corner
    // cell, which would otherwise claim the point.
    const int boundary = resizable_ ? boundaryAt(point.x()) : -1;
    if (boundary >= 0) return {GridHit::Area::TitleBoundary, boundary, -1};
    if (point.x() < DataLeft()) return {GridHit::Area::Corner, -1, -1};
    const int column = columnAt(point.x());
    if (column >= 0) return {GridHit::Area::Title, column, -1};
    return hit;
  }
  // The slot is not compared with a record count, which this class does not hold; the caller has
  // to do that.
  const int rowSlot = (point.y() - DataTop()) / RowPitch();
  if (point.x() < DataLeft()) return {GridHit::Area::Indicator, -1, rowSlot};
  const int column = columnAt(point.x());
  if (column >= 0) return {GridHit::Area::DataCell, column, rowSlot};
  return hit;
}

}  // namespace controls
