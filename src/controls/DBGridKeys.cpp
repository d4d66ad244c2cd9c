// The grid's keyboard: moves through the data set, Esc, and the keys it keeps from its window.

#include <QKeyEvent>

#include "DBGrid.h"
#include "data/DataSet.h"
#include "forms/ExceptionGuard.h"

namespace controls {

void TDBGrid::keyPressEvent(QKeyEvent* event) {
  // A key whose move failed was still the grid's: it goes no further.
  bool handled = true;
  forms::RunGuarded([&] { handled = handleKey(*event); });
  event->setAccepted(handled);
}

bool TDBGrid::handleKey(const QKeyEvent& event) {
  data::TDataSet* dataSet = activeDataSet();
  const bool control = event.modifiers().testFlag(Qt::ControlModifier);
  switch (event.key()) {
    case Qt::Key_Up:
    case Qt::Key_Left:
      if (!dataSet) return true;
      if (control && event.key() == Qt::Key_Up) {
        moveToRow(topRow_);
      } else {
        dataSet->Prior();
      }
      return true;
    case Qt::Key_Down:
    case Qt::Key_Right:
      if (!dataSet) return true;
      if (control && event.key() == Qt::Key_Down) {
        moveToRow(bottomVisibleRow());
      } else {
        // At the last record this only sets Eof: a read-only grid never appends.
        dataSet->Next();
      }
      return true;
    case Qt::Key_PageUp:
      if (!dataSet) return true;
      if (control) {
        moveToRow(topRow_);
      } else {
        dataSet->MoveBy(-FullyVisibleRows());
      }
      return true;
    case Qt::Key_PageDown:
      if (!dataSet) return true;
      if (control) {
        moveToRow(bottomVisibleRow());
      } else {
        dataSet->MoveBy(FullyVisibleRows());
      }
      return true;
    case Qt::Key_Home:
      if (dataSet) dataSet->First();
      return true;
    case Qt::Key_End:
      if (dataSet) dataSet->Last();
      return true;
    case Qt::Key_Escape:
      if (dataSet && link_.Editing()) dataSet->Cancel();
      return true;
    // Kept from the window but acted on by nothing: no cell editor ever opens, and the grid
    // never inserts or deletes.
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F2:
    case Qt::Key_Insert:
    case Qt::Key_Delete:
      return true;
    default:
      return false;
  }
}

bool TDBGrid::focusNextPrevChild(bool next) {
  return true;
}

}  // namespace controls
