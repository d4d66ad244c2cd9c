#include "DBGrid.h"

#include <QFontMetrics>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>

#include "GridAccessibility.h"
#include "GridGeometry.h"
#include "GridRowWindow.h"
#include "data/DataSet.h"
#include "data/DataSource.h"
#include "data/Field.h"
#include "forms/ExceptionGuard.h"

namespace controls {

TDBGrid::TDBGrid(core::TComponent* owner)
    : forms::TControl(owner),
      titleFontInUse_(titleFont_.ToQFont()),
      verticalScrollBar_(new QScrollBar(Qt::Vertical, this)),
      horizontalScrollBar_(new QScrollBar(Qt::Horizontal, this)),
      arrivalTimer_(new QTimer(this)) {
  InstallGridAccessibility();
  setDefaultTabStop(true);
  // Qt no longer clears the background before painting, so paintEvent has to cover every pixel it
  // is asked to draw.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Moves must arrive with no button down too, or the resize cursor would not appear over a title
  // boundary.
  setMouseTracking(true);
  verticalScrollBar_->setFocusPolicy(Qt::NoFocus);
  // Without tracking the bar's value stays while the thumb is dragged, so the release differs
  // from it and is reported as a move of its own.
  verticalScrollBar_->setTracking(false);
  horizontalScrollBar_->setFocusPolicy(Qt::NoFocus);
  horizontalScrollBar_->hide();
  // actionTriggered reports what the user does to the bar, not values set from code, so bringing
  // the bar up to date does not come back as a move.
  QObject::connect(verticalScrollBar_, &QAbstractSlider::actionTriggered, this, [this](int action) {
    forms::RunGuarded([&] { verticalScrollAction(action); });
  });
  QObject::connect(horizontalScrollBar_, &QAbstractSlider::valueChanged, this, [this](int offset) {
    horizontalOffset_ = offset;
    update();
  });
  QObject::connect(arrivalTimer_, &QTimer::timeout, this, [this] { takeArrivingRows(); });
  columnsChanged();
}

TDBGrid::~TDBGrid() = default;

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
  // The null check matters when no source is set: DataSource() could then equal a null `gone`.
  if (gone && gone == DataSource()) SetDataSource(nullptr);
}

data::TDataSet* TDBGrid::activeDataSet() const {
  return link_.Active() ? link_.DataSet() : nullptr;
}

int TDBGrid::DisplayRowCount() const {
  const data::TDataSet* dataSet = activeDataSet();
  return dataSet ? dataSet->DisplayRowCount() : 0;
}

int TDBGrid::currentDisplayRow() const {
  const data::TDataSet* dataSet = activeDataSet();
  return dataSet ? dataSet->CurrentDisplayRow() : -1;
}

void TDBGrid::columnsChanged() {
  accessibilityNotices_.ColumnsRebuilt();
  titleFontInUse_ = titleFont_.ToQFont();
  columns_.Rebuild(activeDataSet(), QFontMetrics(font()), QFontMetrics(titleFontInUse_));
  topRow_ = 0;
  horizontalOffset_ = 0;
  updateHorizontalScrollBar();
  rowsChanged();
}

void TDBGrid::rowsChanged() {
  topRow_ = TopRowShowing(currentDisplayRow(), topRow_, DisplayRowCount(), FullyVisibleRows());
  updateVerticalScrollBar();
  update();
  accessibilityNotices_.RowsChanged();
  watchArrivingRows();
}

int TDBGrid::FullyVisibleRows() const {
  return geometry().FullyVisibleRows();
}

int TDBGrid::RecordRowsOnScreen() const {
  return std::clamp(DisplayRowCount() - topRow_, 0, geometry().RowSlots());
}

int TDBGrid::RowsOnScreen() const {
  return std::max(1, RecordRowsOnScreen());
}

bool TDBGrid::RowOnScreen(int displayRow) const {
  return displayRow >= topRow_ && displayRow < topRow_ + RowsOnScreen();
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
  if (!field || displayRow < 0 || displayRow >= DisplayRowCount()) return {};
  return field->DisplayTextAt(displayRow);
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

}  // namespace controls
