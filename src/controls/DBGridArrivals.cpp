// The grid's share in a table whose rows arrive in the background: it takes them in as they come.

#include <QScrollBar>
#include <QTimer>

#include "DBGrid.h"
#include "GridGeometry.h"
#include "data/DataSet.h"
#include "forms/ExceptionGuard.h"

namespace controls {
namespace {

// Often enough that the bar grows smoothly, seldom enough to cost nothing while the user reads.
constexpr int kArrivalIntervalMilliseconds = 100;
// A page of rows comes in a few milliseconds: blank rows on screen are looked in on again well
// before the next regular look, so that the rows the thumb is dropped on show at once.
constexpr int kBlankRowsIntervalMilliseconds = 15;

}  // namespace

void TDBGrid::watchArrivingRows() {
  const data::TDataSet* dataSet = activeDataSet();
  const bool arriving = dataSet && dataSet->FetchingRows();
  if (arriving && !arrivalTimer_->isActive()) {
    arrivalTimer_->start(kArrivalIntervalMilliseconds);
  } else if (!arriving) {
    arrivalTimer_->stop();
  }
}

void TDBGrid::takeArrivingRows() {
  data::TDataSet* dataSet = activeDataSet();
  if (!dataSet) {
    arrivalTimer_->stop();
    return;
  }
  // The rows are added first; a failure that ended the fetch early is then shown once.
  forms::RunGuarded([dataSet] { dataSet->TakeArrivedRows(); });
  watchArrivingRows();
}

void TDBGrid::followBlankRows() {
  const data::TDataSet* dataSet = activeDataSet();
  if (blankRowsFollowed_ || !dataSet || !dataSet->FetchingRows()) return;
  const int rows = RecordRowsOnScreen();
  for (int row = topRow_; row < topRow_ + rows; ++row) {
    if (dataSet->DisplayRowPresent(row)) continue;
    blankRowsFollowed_ = true;
    QTimer::singleShot(kBlankRowsIntervalMilliseconds, this, [this] {
      blankRowsFollowed_ = false;
      takeArrivingRows();
    });
    return;
  }
}

// Rows come after the others, or the values of rows counted already: the current row stays, the
// bar grows, and the rows on screen are painted again, as some of them may have been blank.
void TDBGrid::rowsArrived() {
  updateVerticalScrollBar();
  update();
  accessibilityNotices_.RowsArrived();
  watchArrivingRows();
}

}  // namespace controls
