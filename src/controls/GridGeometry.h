#pragma once

#include <QPoint>
#include <QRect>
#include <vector>

#include "GridOptions.h"

namespace controls {

class GridColumns;

// What lies under a point of the grid.
struct GridHit {
  enum class Area {
    Outside,        // the frame, the scroll bars, or the empty room beside or below the cells
    Corner,         // the indicator column's title cell
    Title,          // a column title
    TitleBoundary,  // near the right edge of a column title: a resize handle
    Indicator,      // an indicator cell beside a data row
    DataCell,
  };
  Area area = Area::Outside;
  int column = -1;   // Title, TitleBoundary, DataCell
  int rowSlot = -1;  // Indicator, DataCell: 0 for the first data row on screen
};

// Where the parts of a grid lie in its widget, for painting and for the mouse: the title row, the
// indicator column and the data cells, with the columns shifted left by the horizontal scroll.
// Rows on screen are slots; which record a slot shows is the grid's business.
class GridGeometry {
 public:
  GridGeometry(const GridColumns& columns, TDBGridOptions options, int cellTextHeight,
               int titleTextHeight, QRect cellArea, int horizontalOffset);

  QRect CellArea() const { return cellArea_; }
  int ColumnLineWidth() const { return columnLineWidth_; }
  int RowLineWidth() const { return rowLineWidth_; }
  int RowPitch() const { return rowHeight_ + rowLineWidth_; }
  // The title row with its line; 0 without titles.
  int TitlePitch() const { return titlePitch_; }
  // The indicator column with its line; 0 without an indicator.
  int IndicatorPitch() const { return indicatorPitch_; }
  // Where the data columns begin; they scroll under this edge, the indicator stays.
  int DataLeft() const { return cellArea_.left() + indicatorPitch_; }
  int DataTop() const { return cellArea_.top() + titlePitch_; }

  int ColumnCount() const { return static_cast<int>(columnLefts_.size()); }
  int ColumnLeft(int column) const { return columnLefts_.at(column); }
  int ColumnWidth(int column) const { return columnWidths_.at(column); }
  // The columns' widths and lines together, unscrolled.
  int ContentWidth() const { return contentWidth_; }
  // The room the data columns have beside the indicator.
  int ScrollableWidth() const { return qMax(0, cellArea_.right() + 1 - DataLeft()); }

  // Data rows wholly on screen; at least 1 so that paging always moves.
  int FullyVisibleRows() const;
  // Data rows at least partly on screen.
  int RowSlots() const;

  QRect CornerRect() const;
  QRect TitleRect(int column) const;
  QRect IndicatorRect(int rowSlot) const;
  QRect DataRect(int rowSlot, int column) const;

  GridHit HitTest(QPoint point) const;

 private:
  int columnAt(int x) const;  // -1 when no column lies there
  int boundaryAt(int x) const;
  int rowTop(int rowSlot) const { return DataTop() + rowSlot * RowPitch(); }

  QRect cellArea_;
  bool resizable_;
  int columnLineWidth_;
  int rowLineWidth_;
  int rowHeight_;
  int titlePitch_;
  int indicatorPitch_;
  int contentWidth_ = 0;
  std::vector<int> columnLefts_;   // x of each column's left edge, scrolled
  std::vector<int> columnWidths_;  // without the line
};

}  // namespace controls
