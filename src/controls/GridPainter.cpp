/*
 * Draws a whole grid in one pass from a geometry, a column list and a snapshot of the grid's
 * state. The background comes first, then the title row, then each row on screen: its indicator
 * cell, then its data cells. Clipping is nested: everything stays inside the cell area, and titles
 * and data cells also stay right of the indicator. Saved painter states undo each clip and font
 * before the next part is drawn.
 */
#include "GridPainter.h"

#include <QPainter>
#include <QPalette>

#include "GridColumns.h"
#include "GridGeometry.h"

namespace controls {

namespace {

// Text keeps this far from the sides of its cell.
constexpr int textMargin = 2;

// The grid lines and the edges of the cells drawn in one pass, each cell owning the line to its
// right and below it.
void paintCellLines(QPainter& painter, const GridGeometry& geometry, const QRect& cell,
                    QColor color) {
  painter.setPen(color);
  if (geometry.ColumnLineWidth() > 0) {
    // QRect::right() is the last pixel inside the cell, so a cell at x 10 with width 50 has its
    // line at x 60. Running on by the row line's width fills the corner where both lines meet.
    painter.drawLine(cell.right() + 1, cell.top(), cell.right() + 1,
                     cell.bottom() + geometry.RowLineWidth());
  }
  if (geometry.RowLineWidth() > 0) {
    painter.drawLine(cell.left(), cell.bottom() + 1, cell.right() + geometry.ColumnLineWidth(),
                     cell.bottom() + 1);
  }
}

void paintText(QPainter& painter, const QRect& cell, Qt::Alignment alignment, const QString& text) {
  if (text.isEmpty()) return;
  painter.drawText(cell.adjusted(textMargin, 0, -textMargin, 0),
                   alignment | Qt::AlignVCenter | Qt::TextSingleLine, text);
}

bool columnOnScreen(const GridGeometry& geometry, int column) {
  const int left = geometry.ColumnLeft(column);
  // The column's line counts as part of it. With DataLeft 12, width 50 and a 1 pixel line, a
  // column at -39 ends at the edge and is skipped, while one at -38 is still drawn.
  return left + geometry.ColumnWidth(column) + geometry.ColumnLineWidth() > geometry.DataLeft() &&
         left <= geometry.CellArea().right();
}

// Keeps references to all its arguments, so it must not outlive the PaintGrid call that creates
// it. The two line colours are looked up once because each cell needs them.
class Painter {
 public:
  Painter(QPainter& painter, const QPalette& palette, const GridGeometry& geometry,
          const GridColumns& columns, const GridPaintState& state)
      : painter_(painter),
        palette_(palette),
        geometry_(geometry),
        columns_(columns),
        state_(state),
        fixedLineColor_(palette.color(QPalette::Active, QPalette::Dark)),
        dataLineColor_(palette.color(QPalette::Active, QPalette::Mid)) {}

  void paint() {
    painter_.save();
    painter_.fillRect(geometry_.CellArea(), palette_.brush(QPalette::Active, QPalette::Base));
    // Set before any row is drawn, since the last slot may reach below the cell area.
    painter_.setClipRect(geometry_.CellArea());
    if (geometry_.TitlePitch() > 0) paintTitleRow();
    // Near the end of the data there are fewer rows than slots: 7 slots with 10 rows from row 6
    // paint 4. A result of 0 or less paints none.
    const int rowsOnScreen = qMin(geometry_.RowSlots(), state_.rowCount - state_.topRow);
    for (int rowSlot = 0; rowSlot < rowsOnScreen; ++rowSlot) paintRow(rowSlot);
    painter_.restore();
  }

 private:
  void paintTitleRow() {
    // The corner cell has to be drawn before the clip to the data columns, which would cut it off.
    if (geometry_.IndicatorPitch() > 0) paintFixedCell(geometry_.CornerRect());
    painter_.save();
    clipToDataColumns();
    painter_.setFont(state_.titleFont);
    for (int column = 0; column < columns_.Count(); ++column) {
      if (!columnOnScreen(geometry_, column)) continue;
      const QRect cell = geometry_.TitleRect(column);
      paintFixedCell(cell);
      // The pen is chosen after paintFixedCell, which leaves it in the line colour.
      painter_.setPen(state_.titleColor.isValid()
                          ? state_.titleColor
                          : palette_.color(QPalette::Active, QPalette::ButtonText));
      paintText(painter_, cell, Qt::AlignLeft, columns_.At(column).title);
    }
    painter_.restore();
  }

  void paintRow(int rowSlot) {
    const int displayRow = state_.topRow + rowSlot;
    if (geometry_.IndicatorPitch() > 0) {
      const QRect cell = geometry_.IndicatorRect(rowSlot);
      paintFixedCell(cell);
      // With a topRow of 0 or more, no display row equals -1, so a markedRow of -1 draws no mark.
      if (displayRow == state_.markedRow) {
        PaintIndicatorMark(painter_, cell, state_.mark,
                           palette_.color(QPalette::Active, QPalette::ButtonText));
      }
    }
    const bool highlighted = displayRow == state_.highlightedRow;
    painter_.save();
    clipToDataColumns();
    painter_.setFont(state_.cellFont);
    for (int column = 0; column < columns_.Count(); ++column) {
      if (columnOnScreen(geometry_, column))
        paintDataCell(rowSlot, displayRow, column, highlighted);
    }
    painter_.restore();
  }

  void paintDataCell(int rowSlot, int displayRow, int column, bool highlighted) {
    const QRect cell = geometry_.DataRect(rowSlot, column);
    // The highlight keeps its focused colours: it marks the current record, not the focus.
    painter_.fillRect(
        cell, palette_.brush(QPalette::Active, highlighted ? QPalette::Highlight : QPalette::Base));
    paintCellLines(painter_, geometry_, cell, dataLineColor_);
    // Returning before cellText is called means a state with a blank row may leave that function
    // unset.
    if (state_.blankRow) return;
    painter_.setPen(
        palette_.color(QPalette::Active, highlighted ? QPalette::HighlightedText : QPalette::Text));
    paintText(painter_, cell, columns_.At(column).alignment, state_.cellText(displayRow, column));
  }

  void paintFixedCell(const QRect& cell) {
    painter_.fillRect(cell, palette_.brush(QPalette::Active, QPalette::Button));
    paintCellLines(painter_, geometry_, cell, fixedLineColor_);
  }

  // Columns scrolled to the left pass under the indicator column, which stays in place.
  void clipToDataColumns() {
    QRect dataColumns = geometry_.CellArea();
    dataColumns.setLeft(geometry_.DataLeft());
    // Intersecting keeps the clip to the cell area in force. The clip stays on the painter, so
    // callers wrap this in save and restore.
    painter_.setClipRect(dataColumns, Qt::IntersectClip);
  }

  QPainter& painter_;
  const QPalette& palette_;
  const GridGeometry& geometry_;
  const GridColumns& columns_;
  const GridPaintState& state_;
  const QColor fixedLineColor_;
  const QColor dataLineColor_;
};

}  // namespace

void PaintGrid(QPainter& painter, const QPalette& palette, const GridGeometry& geometry,
               const GridColumns& columns, const GridPaintState& state) {
  Painter(painter, palette, geometry, columns, state).paint();
}

}  // namespace controls
