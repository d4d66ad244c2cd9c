// The grid's moves through the data set: to a row on screen, and from the vertical scroll bar.

#include <QScrollBar>
#include <algorithm>

#include "DBGrid.h"
#include "data/DataSet.h"

namespace controls {

void TDBGrid::moveToRow(int displayRow) {
  data::TDataSet* dataSet = activeDataSet();
  if (!dataSet || displayRow == dataSet->CurrentDisplayRow()) return;
  if (dataSet->State() == data::TDataSetState::dsInsert) {
    // Ending the pending insert first: when it is cancelled its row goes, and the records below
    // it move up one row, so the record the row showed is one row higher now.
    const int pendingRow = dataSet->CurrentDisplayRow();
    const int rowsBefore = dataSet->DisplayRowCount();
    dataSet->CheckBrowseMode();
    if (dataSet->DisplayRowCount() < rowsBefore && displayRow > pendingRow) --displayRow;
  }
  const int distance = displayRow - dataSet->CurrentDisplayRow();
  if (distance != 0) dataSet->MoveBy(distance);
}

int TDBGrid::bottomVisibleRow() const {
  return std::max(0, std::min(topRow_ + FullyVisibleRows(), DisplayRowCount()) - 1);
}

void TDBGrid::verticalScrollAction(int action) {
  data::TDataSet* dataSet = activeDataSet();
  if (!dataSet) return;
  switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
      moveToRow(topRow_ - 1);
      break;
    case QAbstractSlider::SliderSingleStepAdd:
      moveToRow(topRow_ + FullyVisibleRows());
      break;
    case QAbstractSlider::SliderPageStepSub:
      dataSet->MoveBy(-FullyVisibleRows());
      break;
    case QAbstractSlider::SliderPageStepAdd:
      dataSet->MoveBy(FullyVisibleRows());
      break;
    case QAbstractSlider::SliderToMinimum:
      dataSet->First();
      break;
    case QAbstractSlider::SliderToMaximum:
      dataSet->Last();
      break;
    case QAbstractSlider::SliderMove:
      // While the thumb is held it only shows where it would land; the bar repeats the move once
      // on release, and only then does the record follow.
      if (verticalScrollBar_->isSliderDown()) return;
      // The bar stands for the rows there are so far; dropped at its bottom while more arrive,
      // the thumb means the end of the table.
      if (verticalScrollBar_->sliderPosition() == verticalScrollBar_->maximum() &&
          dataSet->FetchingRows()) {
        dataSet->Last();
        break;
      }
      moveToRow(verticalScrollBar_->sliderPosition());
      break;
    default:
      break;
  }
  // The bar applies this position once the action is over: it must show where the data set went.
  verticalScrollBar_->setSliderPosition(std::max(0, currentDisplayRow()));
}

}  // namespace controls
