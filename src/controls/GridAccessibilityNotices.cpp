#include "GridAccessibilityNotices.h"

#include <QAccessible>

#include "DBGrid.h"
#include "GridAccessibility.h"

namespace controls {

void GridAccessibilityNotices::RowsArrived() {
  if (!QAccessible::isActive()) return;
  const int rows = grid_.RowCount();
  // Rows after those the reader knows (the blank row of an empty table is the first record now).
  if (!resetDue_ && rows > toldRowCount_) {
    QAccessibleTableModelChangeEvent event(&grid_, QAccessibleTableModelChangeEvent::RowsInserted);
    event.setFirstRow(toldRowCount_);
    event.setLastRow(rows - 1);
    QAccessible::updateAccessibility(&event);
    toldRowCount_ = rows;
  }
  RowsChanged();
}

void GridAccessibilityNotices::RowsChanged() {
  if (!QAccessible::isActive()) return;
  if (resetDue_ || grid_.RowCount() != toldRowCount_) resetRows();
  QAccessibleEvent visibleData(&grid_, QAccessible::VisibleDataChanged);
  QAccessible::updateAccessibility(&visibleData);
  followCurrentRow();
}

void GridAccessibilityNotices::FocusGained() {
  if (!QAccessible::isActive()) return;
  if (resetDue_ || grid_.RowCount() != toldRowCount_) resetRows();
  if (!followCurrentRow()) sendFocus();
}

// Rows inserted or removed before others, or another table: every place may hold another record.
void GridAccessibilityNotices::resetRows() {
  QAccessibleTableModelChangeEvent event(&grid_, QAccessibleTableModelChangeEvent::ModelReset);
  QAccessible::updateAccessibility(&event);
  resetDue_ = false;
  toldRowCount_ = grid_.RowCount();
  toldSelectedRow_ = -1;
}

// As a table view that selects rows: the new row's first cell is selected, the old row's is not,
// and the new current cell has the focus.
bool GridAccessibilityNotices::followCurrentRow() {
  const int selected = grid_.HighlightedRow();
  if (selected == toldSelectedRow_) return false;
  if (selected >= 0) sendCellEvent(QAccessible::SelectionAdd, selected, 0);
  if (toldSelectedRow_ >= 0 && toldSelectedRow_ < toldRowCount_) {
    sendCellEvent(QAccessible::SelectionRemove, toldSelectedRow_, 0);
  }
  toldSelectedRow_ = selected;
  if (!grid_.hasFocus()) return false;
  sendFocus();
  return true;
}

void GridAccessibilityNotices::sendFocus() {
  const int row = grid_.HighlightedRow();
  if (row < 0 || grid_.ColumnCount() == 0) return;
  sendCellEvent(QAccessible::Focus, row, GridFocusedColumn(grid_));
}

void GridAccessibilityNotices::sendCellEvent(QAccessible::Event type, int row, int column) const {
  QAccessibleEvent event(&grid_, type);
  event.setChild(GridCellChildIndex(grid_, row, column));
  QAccessible::updateAccessibility(&event);
}

}  // namespace controls
