// The grid over a table whose rows still arrive after the open: the bar grows as they come while
// the current row stays where it is, and Ctrl+End or the thumb dropped at the bottom of the bar
// go to the last order of the whole table.
#include <gtest/gtest.h>

#include <QFile>
#include <QScrollBar>
#include <QTest>

#include "DBGridTest.h"
#include "ModalBoxAnswerer.h"

namespace {

using grid_test::GridWindow;
using test_support::ModalBoxAnswerer;

constexpr int kOrders = 30000;

bool EveryRowIn(const GridWindow& window) {
  return QTest::qWaitFor([&] { return !window.table->FetchingRows(); }, 60000);
}

TEST(DBGridArrivingRows, TheBarGrowsAsRowsArriveAndTheCurrentRowStays) {
  GridWindow window(kOrders);
  window.table->MoveBy(2);
  ASSERT_TRUE(EveryRowIn(window));
  EXPECT_EQ(window.grid->VerticalScrollBar()->maximum(), kOrders - 1);
  EXPECT_EQ(window.grid->VerticalScrollBar()->value(), 2);
  EXPECT_EQ(window.currentOrder(), 3);
  EXPECT_EQ(window.grid->TopRow(), 0);
}

TEST(DBGridArrivingRows, CtrlEndGoesToTheLastOrderOfTheWholeTable) {
  GridWindow window(kOrders);
  QTest::keyClick(window.grid, Qt::Key_End, Qt::ControlModifier);
  EXPECT_EQ(window.currentOrder(), kOrders);
  EXPECT_EQ(window.grid->VerticalScrollBar()->value(), kOrders - 1);
  EXPECT_TRUE(window.table->Eof());
}

// Whether the last rows have come yet or not, the bottom of the bar is the last order.
TEST(DBGridArrivingRows, TheThumbDroppedAtTheBottomMeansTheLastOrder) {
  GridWindow window(kOrders);
  QScrollBar* bar = window.grid->VerticalScrollBar();
  bar->setSliderPosition(bar->maximum());
  bar->triggerAction(QAbstractSlider::SliderMove);
  EXPECT_EQ(window.currentOrder(), kOrders);
}

// The rows around the one the thumb is dropped on may not have come yet: they are painted blank
// for a moment, then with their values, without anything else happening.
TEST(DBGridArrivingRows, TheRowsAroundTheOneTheThumbIsDroppedOnShowTheirValues) {
  GridWindow window(kOrders);
  QScrollBar* bar = window.grid->VerticalScrollBar();
  // Once every row is counted the bar is the whole table's.
  ASSERT_TRUE(QTest::qWaitFor([&] { return bar->maximum() == kOrders - 1; }, 10000));
  bar->setSliderPosition(bar->maximum() / 2 + 37);
  bar->triggerAction(QAbstractSlider::SliderMove);
  const int top = window.grid->TopRow();
  ASSERT_GT(top, 8192) << "past the first page";
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        for (int row = top; row < top + window.grid->RecordRowsOnScreen(); ++row) {
          if (window.grid->CellText(row, 0).isEmpty()) return false;
        }
        return true;
      },
      10000))
      << "rows on screen stayed blank";
  EXPECT_EQ(window.grid->CellText(top, 0).toInt(), top + 1);
}

// Rows that arrive while the user holds the thumb leave it where it is held: let go in the middle,
// it goes to an order there, not back to the first; let go at the bottom, to the last order.
struct HeldThumbCase {
  const char* name;
  bool atTheBottom;
};

class DBGridThumbHeldWhileRowsArrive : public testing::TestWithParam<HeldThumbCase> {};

TEST_P(DBGridThumbHeldWhileRowsArrive, TheReleaseGoesWhereTheThumbWasLetGo) {
  GridWindow window(kOrders);
  QScrollBar& bar = *window.grid->VerticalScrollBar();
  const QPoint thumb = grid_test::scrollBarPart(bar, QStyle::SC_ScrollBarSlider).center();
  const QRect groove = grid_test::scrollBarPart(bar, QStyle::SC_ScrollBarGroove);
  const QPoint drop(thumb.x(), GetParam().atTheBottom ? groove.bottom() + 20 : groove.center().y());
  ASSERT_TRUE(window.table->FetchingRows()) << "the rows must still be coming in";
  const int rowsAtPress = bar.maximum() + 1;
  ASSERT_GT(rowsAtPress, 1);
  QTest::mousePress(&bar, Qt::LeftButton, {}, thumb);
  QTest::mouseMove(&bar, drop);
  const int heldAt = bar.sliderPosition();
  ASSERT_GT(heldAt, 0);
  // Rows counted at once leave the bar as it is while their values come.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return bar.maximum() + 1 > rowsAtPress || !window.table->FetchingRows(); }, 10000))
      << "no rows arrived while the thumb was held";
  EXPECT_EQ(bar.sliderPosition() == heldAt || bar.sliderPosition() == bar.maximum(), true)
      << "the thumb jumped to " << bar.sliderPosition() << " from " << heldAt;
  QTest::mouseRelease(&bar, Qt::LeftButton, {}, drop);
  if (GetParam().atTheBottom) {
    EXPECT_EQ(window.currentOrder(), kOrders);
  } else {
    EXPECT_GT(window.currentOrder(), heldAt / 2) << "the first rows are still shown";
  }
}

INSTANTIATE_TEST_SUITE_P(DBGridArrivingRows, DBGridThumbHeldWhileRowsArrive,
                         testing::Values(HeldThumbCase{"InTheMiddle", false},
                                         HeldThumbCase{"AtTheBottom", true}),
                         [](const testing::TestParamInfo<HeldThumbCase>& info) {
                           return std::string(info.param.name);
                         });

// Overwrites a page near the end of the file, where the last orders lie, with bytes no page of a
// database holds, so that reading the table fails there and only there.
void SpoilALatePage(const QString& path) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  const QByteArray header = file.read(100);
  int pageSize =
      (static_cast<unsigned char>(header.at(16)) << 8) | static_cast<unsigned char>(header.at(17));
  if (pageSize == 1) pageSize = 65536;
  const qint64 pages = file.size() / pageSize;
  ASSERT_TRUE(file.seek(pages * 4 / 5 * pageSize));
  file.write(QByteArray(pageSize, '\xff'));
}

TEST(DBGridArrivingRows, AFetchThatFailsPartWayIsShownOnceAndItsRowsStay) {
  GridWindow window(kOrders, false);
  SpoilALatePage(window.database.path());
  ModalBoxAnswerer errors(ModalBoxAnswerer::Answer::ClickOk);
  window.table->Open();
  ASSERT_TRUE(EveryRowIn(window));
  QTest::qWait(300);  // the grid looks in on the rows more than once after their end
  ASSERT_EQ(errors.Count(), 1);
  EXPECT_TRUE(errors.Texts().front().contains(QStringLiteral("malformed")))
      << errors.Texts().front().toStdString();
  const int rows = window.grid->VerticalScrollBar()->maximum() + 1;
  EXPECT_GT(rows, 1);
  EXPECT_LT(rows, kOrders);
  EXPECT_EQ(window.currentOrder(), 1);
  // The rows that came stay, and the window goes on.
  QTest::keyClick(window.grid, Qt::Key_End, Qt::ControlModifier);
  EXPECT_EQ(window.currentOrder(), rows);
  EXPECT_EQ(errors.Count(), 1);
}

}  // namespace
