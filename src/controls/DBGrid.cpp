#include "DBGrid.h"

#include <qdrawutil.h>

#include <QAccessible>
#include <QFontMetrics>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>

#include "GridAccessibility.h"
#include "GridGeometry.h"
#include "GridPainter.h"
#include "GridRowWindow.h"
#include "core/PropertyValue.h"
#include "data/DataSet.h"
#include "data/DataSource.h"
#include "data/Field.h"
#include "forms/ExceptionGuard.h"

namespace controls {

namespace {

// The sunken border around the cells.
constexpr int frameWidth = 2;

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

TDBGrid::TDBGrid(core::TComponent* owner)
    : forms::TControl(owner),
      titleFontInUse_(titleFont_.ToQFont()),
      verticalScrollBar_(new QScrollBar(Qt::Vertical, this)),
      horizontalScrollBar_(new QScrollBar(Qt::Horizontal, this)) {
  InstallGridAccessibility();
  setDefaultTabStop(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
  verticalScrollBar_->setFocusPolicy(Qt::NoFocus);
  horizontalScrollBar_->setFocusPolicy(Qt::NoFocus);
  horizontalScrollBar_->hide();
  QObject::connect(verticalScrollBar_, &QAbstractSlider::actionTriggered, this, [this](int action) {
    forms::RunGuarded([&] { verticalScrollAction(action); });
  });
  QObject::connect(horizontalScrollBar_, &QAbstractSlider::valueChanged, this, [this](int offset) {
    horizontalOffset_ = offset;
    update();
  });
  columnsChanged();
}

TDBGrid::~TDBGrid() = default;

const core::PropertyTable& TDBGrid::Properties() {
  using core::PropertyValue;
  static const core::PropertyTable table = [] {
    core::PropertyTable grid(&forms::TControl::Properties());
    grid.reference<TDBGrid, data::TDataSource>(
        QStringLiteral("DataSource"),
        [](TDBGrid& self, data::TDataSource* source) { self.SetDataSource(source); });
    grid.value<TDBGrid>(QStringLiteral("Options"), [](TDBGrid& self, const PropertyValue& value) {
      self.SetOptions(TDBGridOptions::FromNames(value.toSet()));
    });
    grid.value<TDBGrid>(QStringLiteral("ReadOnly"), [](TDBGrid& self, const PropertyValue& value) {
      self.SetReadOnly(value.toBool());
    });
    forms::AddFontProperties<TDBGrid>(
        grid, QStringLiteral("TitleFont"),
        [](TDBGrid& self) -> forms::TFont& { return self.titleFont_; },
        [](TDBGrid& self) { self.columnsChanged(); });
    grid.event<TDBGrid, core::TNotifyEvent>(
        QStringLiteral("OnDblClick"),
        [](TDBGrid& self, core::TNotifyEvent handler) { self.OnDblClick = std::move(handler); });
    return grid;
  }();
  return table;
}

void TDBGrid::SetDataSource(data::TDataSource* dataSource) {
  if (dataSource == DataSource()) return;
  link_.SetDataSource(dataSource);
  if (dataSource) FreeNotification(dataSource);
  columnsChanged();
}

void TDBGrid::SetTitleFont(const forms::TFont& font) {
  titleFont_ = font;
  columnsChanged();
}

void TDBGrid::SetOptions(TDBGridOptions options) {
  options_ = options;
  columnsChanged();
}

void TDBGrid::Notification(core::TComponent* gone) {
  forms::TControl::Notification(gone);
  if (gone && gone == DataSource()) SetDataSource(nullptr);
}

data::TDataSet* TDBGrid::activeDataSet() const {
  return link_.Active() ? link_.DataSet() : nullptr;
}

int TDBGrid::displayRowCount() const {
  const data::TDataSet* dataSet = activeDataSet();
  return dataSet ? dataSet->DisplayRowCount() : 0;
}

int TDBGrid::currentDisplayRow() const {
  const data::TDataSet* dataSet = activeDataSet();
  return dataSet ? dataSet->CurrentDisplayRow() : -1;
}

void TDBGrid::columnsChanged() {
  titleFontInUse_ = titleFont_.ToQFont();
  columns_.Rebuild(activeDataSet(), QFontMetrics(font()), QFontMetrics(titleFontInUse_));
  topRow_ = 0;
  horizontalOffset_ = 0;
  updateHorizontalScrollBar();
  rowsChanged();
  notifyAccessibility(true);
}

void TDBGrid::rowsChanged() {
  topRow_ = TopRowShowing(currentDisplayRow(), topRow_, displayRowCount(), FullyVisibleRows());
  updateVerticalScrollBar();
  update();
  notifyAccessibility(false);
}

GridGeometry TDBGrid::geometry() const {
  return GridGeometry(columns_, options_, QFontMetrics(font()).height(),
                      QFontMetrics(titleFontInUse_).height(), CellArea(), horizontalOffset_);
}

QRect TDBGrid::CellArea() const {
  QRect area = rect().adjusted(frameWidth, frameWidth, -frameWidth, -frameWidth);
  area.setRight(area.right() - verticalScrollBar_->width());
  if (!horizontalScrollBar_->isHidden())
    area.setBottom(area.bottom() - horizontalScrollBar_->height());
  return area;
}

int TDBGrid::FullyVisibleRows() const {
  return geometry().FullyVisibleRows();
}

int TDBGrid::RecordRowsOnScreen() const {
  return std::clamp(displayRowCount() - topRow_, 0, geometry().RowSlots());
}

int TDBGrid::HighlightedRow() const {
  const data::TDataSet* dataSet = activeDataSet();
  if (!dataSet) return -1;
  if (!hasFocus() && !options_.Contains(TDBGridOption::dgAlwaysShowSelection)) return -1;
  // An empty table still shows its one blank row highlighted.
  return std::max(0, dataSet->CurrentDisplayRow());
}

QString TDBGrid::CellText(int displayRow, int column) const {
  const data::TField* field = columns_.At(column).field;
  return field && activeDataSet() ? field->DisplayTextAt(displayRow) : QString();
}

QRect TDBGrid::TitleRect(int column) const {
  return geometry().TitleRect(column);
}

QRect TDBGrid::DataCellRect(int displayRow, int column) const {
  return geometry().DataRect(displayRow - topRow_, column);
}

QRect TDBGrid::IndicatorRect(int displayRow) const {
  return geometry().IndicatorRect(displayRow - topRow_);
}

GridPaintState TDBGrid::paintState() const {
  GridPaintState state;
  state.topRow = topRow_;
  state.cellFont = font();
  state.titleFont = titleFontInUse_;
  state.titleColor = titleFont_.Color;
  state.cellText = [this](int displayRow, int column) { return CellText(displayRow, column); };
  const data::TDataSet* dataSet = activeDataSet();
  const int rows = displayRowCount();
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
  if (!horizontalScrollBar_->isHidden()) {
    const QRect corner(verticalScrollBar_->x(), horizontalScrollBar_->y(),
                       verticalScrollBar_->width(), horizontalScrollBar_->height());
    painter.fillRect(corner, palette().brush(QPalette::Button));
  }
}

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
}

void TDBGrid::focusOutEvent(QFocusEvent* event) {
  forms::TControl::focusOutEvent(event);
  update();
}

void TDBGrid::layOutScrollBars() {
  const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  const QRect inside = rect().adjusted(frameWidth, frameWidth, -frameWidth, -frameWidth);
  verticalScrollBar_->resize(extent, verticalScrollBar_->height());
  horizontalScrollBar_->resize(horizontalScrollBar_->width(), extent);
  // The vertical bar is always there, so whether the columns fit does not depend on the other bar.
  const GridGeometry unscrolled = geometry();
  const bool columnsOverflow = unscrolled.ContentWidth() > unscrolled.ScrollableWidth();
  horizontalScrollBar_->setVisible(columnsOverflow);
  const int horizontalHeight = columnsOverflow ? extent : 0;
  verticalScrollBar_->setGeometry(inside.right() + 1 - extent, inside.top(), extent,
                                  std::max(0, inside.height() - horizontalHeight));
  horizontalScrollBar_->setGeometry(inside.left(), inside.bottom() + 1 - extent,
                                    std::max(0, inside.width() - extent), extent);
}

void TDBGrid::updateHorizontalScrollBar() {
  layOutScrollBars();
  const GridGeometry layout = geometry();
  const int hiddenWidth = std::max(0, layout.ContentWidth() - layout.ScrollableWidth());
  horizontalScrollBar_->setRange(0, hiddenWidth);
  horizontalScrollBar_->setPageStep(std::max(1, layout.ScrollableWidth()));
  horizontalScrollBar_->setSingleStep(QFontMetrics(font()).horizontalAdvance(QLatin1Char('0')));
  horizontalOffset_ = std::min(horizontalOffset_, hiddenWidth);
  horizontalScrollBar_->setValue(horizontalOffset_);
}

void TDBGrid::updateVerticalScrollBar() {
  // The bar stands for the whole table: one step per record, the thumb at the current one.
  const QSignalBlocker blocker(verticalScrollBar_);
  const int rows = displayRowCount();
  verticalScrollBar_->setEnabled(rows > 0);
  verticalScrollBar_->setRange(0, std::max(0, rows - 1));
  verticalScrollBar_->setPageStep(FullyVisibleRows());
  verticalScrollBar_->setValue(std::max(0, currentDisplayRow()));
}

void TDBGrid::notifyAccessibility(bool columnsRebuilt) {
  if (!QAccessible::isActive()) return;
  if (columnsRebuilt) {
    QAccessibleTableModelChangeEvent event(this, QAccessibleTableModelChangeEvent::ModelReset);
    QAccessible::updateAccessibility(&event);
  } else {
    QAccessibleEvent event(this, QAccessible::VisibleDataChanged);
    QAccessible::updateAccessibility(&event);
  }
}

}  // namespace controls
