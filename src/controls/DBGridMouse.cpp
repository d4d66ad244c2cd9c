// The grid's mouse: focus, record choice by row, double-click, title drags and the wheel.

#include <QApplication>
#include <QMouseEvent>
#include <QWheelEvent>

#include "DBGrid.h"
#include "GridGeometry.h"
#include "data/DataSet.h"
#include "forms/ExceptionGuard.h"

namespace controls {

namespace {

// Rotation of one wheel notch, in eighths of a degree.
constexpr int wheelNotch = 120;

}  // namespace

void TDBGrid::mousePressEvent(QMouseEvent* event) {
  forms::RunGuarded([&] { pressAt(event->position().toPoint(), event->button()); });
}

void TDBGrid::mouseDoubleClickEvent(QMouseEvent* event) {
  // Only the left button's second press is a double-click; another button's is a plain press.
  if (event->button() != Qt::LeftButton) {
    mousePressEvent(event);
    return;
  }
  titleDrag_ = {};
  forms::RunGuarded([&] {
    setFocus(Qt::MouseFocusReason);
    // No row is looked up here, so the handler also runs when the table is empty or closed.
    if (CellArea().contains(event->position().toPoint()) && OnDblClick) OnDblClick(this);
  });
}

void TDBGrid::ActivateRow(int displayRow) {
  forms::RunGuarded([&] {
    if (displayRow < 0 || displayRow >= DisplayRowCount()) return;
    setFocus(Qt::OtherFocusReason);
    moveToRow(displayRow);
    if (OnDblClick) OnDblClick(this);
  });
}

void TDBGrid::pressAt(QPoint point, Qt::MouseButton button) {
  setFocus(Qt::MouseFocusReason);
  const GridHit hit = geometry().HitTest(point);
  switch (hit.area) {
    case GridHit::Area::TitleBoundary:
      if (button == Qt::LeftButton) titleDrag_ = {TitleDrag::Kind::Resize, hit.column, point, true};
      break;
    case GridHit::Area::Title:
      if (button == Qt::LeftButton && options_.Contains(TDBGridOption::dgColumnResize)) {
        titleDrag_ = {TitleDrag::Kind::Move, hit.column, point, false};
      }
      break;
    case GridHit::Area::Indicator:
    case GridHit::Area::DataCell:
      if (topRow_ + hit.rowSlot < DisplayRowCount()) moveToRow(topRow_ + hit.rowSlot);
      break;
    case GridHit::Area::Corner:
    case GridHit::Area::Outside:
      break;
  }
}

void TDBGrid::mouseMoveEvent(QMouseEvent* event) {
  const QPoint point = event->position().toPoint();
  if (titleDrag_.kind == TitleDrag::Kind::None) {
    showResizeCursorAt(point);
  } else {
    dragTitle(point);
  }
}

void TDBGrid::mouseReleaseEvent(QMouseEvent* event) {
  // A title pressed and released without a real drag leaves the order alone. A resize needs
  // nothing here, as dragTitle has already applied each width.
  if (titleDrag_.kind == TitleDrag::Kind::Move && titleDrag_.started) {
    dropTitle(event->position().toPoint());
  }
  titleDrag_ = {};
  showResizeCursorAt(event->position().toPoint());
}

void TDBGrid::dragTitle(QPoint point) {
  if (titleDrag_.kind == TitleDrag::Kind::Resize) {
    // The new width runs from the column's left edge to the pointer: an edge at 100 and a pointer
    // at 180 give 80.
    columns_.Resize(titleDrag_.column, point.x() - geometry().ColumnLeft(titleDrag_.column));
    updateHorizontalScrollBar();
    update();
    return;
  }
  // Once set, `started` stays set until the release, so going back to the starting point still
  // ends in a drop.
  if ((point - titleDrag_.pressedAt).manhattanLength() >= QApplication::startDragDistance()) {
    titleDrag_.started = true;
    setCursor(Qt::DragMoveCursor);
  }
}

void TDBGrid::dropTitle(QPoint point) {
  const GridGeometry layout = geometry();
  int target = ColumnCount() - 1;
  for (int column = 0; column < ColumnCount(); ++column) {
    if (point.x() < layout.ColumnLeft(column) + layout.ColumnWidth(column)) {
      target = column;
      break;
    }
  }
  columns_.Move(titleDrag_.column, target);
  update();
  accessibilityNotices_.ColumnsRebuilt();
  accessibilityNotices_.RowsChanged();
}

void TDBGrid::showResizeCursorAt(QPoint point) {
  const bool overBoundary = geometry().HitTest(point).area == GridHit::Area::TitleBoundary;
  if (overBoundary) {
    setCursor(Qt::SplitHCursor);
  } else {
    unsetCursor();
  }
}

void TDBGrid::wheelEvent(QWheelEvent* event) {
  event->accept();
  forms::RunGuarded([&] {
    data::TDataSet* dataSet = activeDataSet();
    if (!dataSet) return;
    wheelRemainder_ += event->angleDelta().y();
    const int notches = wheelRemainder_ / wheelNotch;
    // Keeps the part of a notch left over, for fine-grained wheels: three turns of 50 add up to
    // 150, which makes one notch and leaves 30. Division truncates toward zero, so -150 likewise
    // gives -1 and leaves -30.
    wheelRemainder_ -= notches * wheelNotch;
    // Turning the wheel away from the user is positive and goes to earlier records, hence the
    // minus sign.
    if (notches != 0) dataSet->MoveBy(-notches);
  });
}

}  // namespace controls
