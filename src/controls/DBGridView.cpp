// How the grid looks: where its parts lie, what it paints, and its scroll bars.

#include <qdrawutil.h>

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>

#include "DBGrid.h"
#include "GridGeometry.h"
#include "GridPainter.h"
#include "data/DataSet.h"

namespace controls {

namespace {

// The sunken border around the cells.
constexpr int frameWidth = 2;

// The switch has no default, so a compiler that checks enum switches can point out a state added
// later. An inactive data set leaves the switch and gets no mark.
IndicatorMark markFor(data::TDataSetState state) {
  switch (state) {
    case data::TDataSetState::dsEdit:
      return IndicatorMark::Edit;
    case data::TDataSetState::dsInsert:
      return IndicatorMark::Insert;
    case data::TDataSetState::dsBrowse:
      return IndicatorMark::Browse;
    case data::TDataSetState::dsInactive:
      break;
  }
  return IndicatorMark::None;
}

}  // namespace

// Built anew on each call from the current columns, fonts, scroll bars and offset. A result kept
// across a change of one of these is out of date, which is why updateHorizontalScrollBar() asks
// again after laying out the bars.
GridGeometry TDBGrid::geometry() const {
  return GridGeometry(columns_, options_, QFontMetrics(font()).height(),
                      QFontMetrics(titleFontInUse_).height(), CellArea(), horizontalOffset_);
}

QRect TDBGrid::CellArea() const {
  QRect area = rect().adjusted(frameWidth, frameWidth, -frameWidth, -frameWidth);
  area.setRight(area.right() - verticalScrollBar_->width());
  // isHidden() tells whether the bar itself was hidden, while isVisible() would also be false as
  // long as the window is not shown yet, and the area would then come out too tall.
  if (!horizontalScrollBar_->isHidden())
    area.setBottom(area.bottom() - horizontalScrollBar_->height());
  return area;
}

GridPaintState TDBGrid::paintState() const {
  GridPaintState state;
  state.topRow = topRow_;
  state.cellFont = font();
  state.titleFont = titleFontInUse_;
  // Titles lie on the button face: a system text colour is the button text there.
  if (!titleFont_.Color.BelongsAs(QPalette::ButtonText)) {
    state.titleColor = titleFont_.Color.In(palette());
  }
  state.cellText = [this](int displayRow, int column) { return CellText(displayRow, column); };
  const data::TDataSet* dataSet = activeDataSet();
  const int rows = DisplayRowCount();
  state.blankRow = rows == 0;
  state.rowCount = std::max(1, rows);
  if (dataSet) {
    state.highlightedRow = HighlightedRow();
    state.markedRow = std::max(0, dataSet->CurrentDisplayRow());
    state.mark = markFor(dataSet->State());
  }
  return state;
}

void TDBGrid::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  qDrawWinPanel(&painter, rect(), palette(), true);
  PaintGrid(painter, palette(), geometry(), columns_, paintState());
  followBlankRows();
  if (!horizontalScrollBar_->isHidden()) {
    const QRect corner(verticalScrollBar_->x(), horizontalScrollBar_->y(),
                       verticalScrollBar_->width(), horizontalScrollBar_->height());
    painter.fillRect(corner, palette().brush(QPalette::Button));
  }
}

// The horizontal bar comes first: whether it is shown decides the height of CellArea() and so the
// room left for rows.
void TDBGrid::resizeEvent(QResizeEvent* event) {
  updateHorizontalScrollBar();
  rowsChanged();
}

void TDBGrid::changeEvent(QEvent* event) {
  forms::TControl::changeEvent(event);
  if (event->type() == QEvent::FontChange) columnsChanged();
}

void TDBGrid::focusInEvent(QFocusEvent* event) {
  forms::TControl::focusInEvent(event);
  update();
  accessibilityNotices_.FocusGained();
}

void TDBGrid::focusOutEvent(QFocusEvent* event) {
  forms::TControl::focusOutEvent(event);
  update();
  // Without dgAlwaysShowSelection the highlight goes with the focus.
  accessibilityNotices_.RowsChanged();
}

void TDBGrid::layOutScrollBars() {
  const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  const QRect inside = rect().adjusted(frameWidth, frameWidth, -frameWidth, -frameWidth);
  // Both thicknesses must be set before geometry() is called, because CellArea() subtracts the
  // bars' current width and height.
  verticalScrollBar_->resize(extent, verticalScrollBar_->height());
  horizontalScrollBar_->resize(horizontalScrollBar_->width(), extent);
  // The vertical bar is always there, so whether the columns fit does not depend on the other bar.
  const GridGeometry unscrolled = geometry();
  const bool columnsOverflow = unscrolled.ContentWidth() > unscrolled.ScrollableWidth();
  horizontalScrollBar_->setVisible(columnsOverflow);
  const int horizontalHeight = columnsOverflow ? extent : 0;
  // QRect::right() is the last pixel inside, hence the + 1. In a grid 200 pixels wide with bars of
  // 16, inside runs from 2 to 197, the vertical bar from 182 to 197 and the horizontal one from 2
  // to 181.
  verticalScrollBar_->setGeometry(inside.right() + 1 - extent, inside.top(), extent,
                                  std::max(0, inside.height() - horizontalHeight));
  horizontalScrollBar_->setGeometry(inside.left(), inside.bottom() + 1 - extent,
                                    std::max(0, inside.width() - extent), extent);
}

void TDBGrid::updateHorizontalScrollBar() {
  layOutScrollBars();
  const GridGeometry layout = geometry();
  // The range is the part of the columns that does not fit: content 500 wide in 380 pixels gives 0
  // to 120.
  const int hiddenWidth = std::max(0, layout.ContentWidth() - layout.ScrollableWidth());
  horizontalScrollBar_->setRange(0, hiddenWidth);
  horizontalScrollBar_->setPageStep(std::max(1, layout.ScrollableWidth()));
  horizontalScrollBar_->setSingleStep(QFontMetrics(font()).horizontalAdvance(QLatin1Char('0')));
  // When the columns shrink or the grid widens, the old offset may lie past the new end: 150
  // becomes 120 if only 120 pixels are hidden. When everything fits it returns to 0.
  horizontalOffset_ = std::min(horizontalOffset_, hiddenWidth);
  horizontalScrollBar_->setValue(horizontalOffset_);
}

void TDBGrid::updateVerticalScrollBar() {
  // The bar stands for the whole table: one step per record, the thumb at the current one.
  const QSignalBlocker blocker(verticalScrollBar_);
  const int rows = DisplayRowCount();
  // A thumb the user holds stays where it is held while rows arrive (a new range puts it back at
  // the bar's value, the current record's): it goes to the current record only once it is let
  // go. Held at the bottom, it stays at the bottom as the bar grows.
  const bool held = verticalScrollBar_->isSliderDown();
  const int heldAt = verticalScrollBar_->sliderPosition();
  const bool heldAtBottom = held && heldAt == verticalScrollBar_->maximum();
  verticalScrollBar_->setEnabled(rows > 0);
  verticalScrollBar_->setRange(0, std::max(0, rows - 1));
  verticalScrollBar_->setPageStep(FullyVisibleRows());
  if (!held) {
    verticalScrollBar_->setValue(std::max(0, currentDisplayRow()));
  } else {
    verticalScrollBar_->setSliderPosition(heldAtBottom ? verticalScrollBar_->maximum() : heldAt);
  }
}

}  // namespace controls
