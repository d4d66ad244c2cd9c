#pragma once

#include <QAccessible>

namespace controls {

class TDBGrid;

// What a screen reader is told of a grid's changes, as the toolkit's own table views tell it: a
// change of the table's rows (a reset, or rows added after the others), the selection moving
// with the current row, and the current row's cell becoming the focus while the grid has the
// keyboard. The reader then reads the new row, as it does in any table.
class GridAccessibilityNotices {
 public:
  explicit GridAccessibilityNotices(TDBGrid& grid) : grid_(grid) {}

  // The columns are about to be made anew: every cell a reader holds is to be dropped.
  void ColumnsRebuilt() { resetDue_ = true; }
  // Rows came after the others; the current row stayed.
  void RowsArrived();
  // Anything else of the rows: a move, a change of the data or of the state, a scroll.
  void RowsChanged();
  // The grid took the keyboard focus.
  void FocusGained();

 private:
  void resetRows();
  // Whether the focus was told.
  bool followCurrentRow();
  void sendFocus();
  void sendCellEvent(QAccessible::Event type, int row, int column) const;

  TDBGrid& grid_;
  bool resetDue_ = true;      // the reader's picture of the rows is stale: a reset is to be sent
  int toldRowCount_ = 0;      // the rows the reader was last told of
  int toldSelectedRow_ = -1;  // the row last told selected; -1 for none
};

}  // namespace controls
