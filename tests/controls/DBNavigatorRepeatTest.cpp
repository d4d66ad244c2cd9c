#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QTest>
#include <QTimer>

#include "DBNavigatorTest.h"
#include "ModalBoxAnswerer.h"
#include "data/Field.h"

namespace {

using controls::TNavigateBtn;
using test_support::ModalBoxAnswerer;

// Long enough for the first delay and several repeats; only "more than one move" is checked.
constexpr int kHoldMilliseconds = 900;
// A person reads an error box for longer than several repeat intervals.
constexpr int kReadingMilliseconds = 500;

class NavigatorRepeat : public test_support::OrdersNavigatorTest {
 protected:
  NavigatorRepeat() : OrdersNavigatorTest(100) {}

  void hold(TNavigateBtn kind, int milliseconds) {
    QTest::mousePress(button(kind), Qt::LeftButton);
    QTest::qWait(milliseconds);
    QTest::mouseRelease(button(kind), Qt::LeftButton);
  }
};

TEST_F(NavigatorRepeat, NextReleasedAtOnceMovesExactlyOnce) {
  hold(TNavigateBtn::nbNext, 0);
  EXPECT_EQ(table.RecNo(), 2);
}

TEST_F(NavigatorRepeat, NextHeldKeepsMoving) {
  hold(TNavigateBtn::nbNext, kHoldMilliseconds);
  EXPECT_GT(table.RecNo(), 2);
}

TEST_F(NavigatorRepeat, PriorHeldKeepsMoving) {
  table.Last();
  hold(TNavigateBtn::nbPrior, kHoldMilliseconds);
  EXPECT_LT(table.RecNo(), 99);
}

TEST_F(NavigatorRepeat, HeldNextStopsAtTheEndOfTheData) {
  table.MoveBy(96);  // the fourth record from the end
  hold(TNavigateBtn::nbNext, kHoldMilliseconds);
  EXPECT_EQ(table.RecNo(), 100);
  EXPECT_TRUE(table.Eof());
  EXPECT_FALSE(navigator.Button(TNavigateBtn::nbNext)->isDown());
}

// A move while editing posts first; the database refusing the change makes every move fail. The
// repeat must not act again while the error box is open, however long it is read.
TEST_F(NavigatorRepeat, AFailedMoveStopsTheRepeatAndShowsTheErrorOnce) {
  database.execute(
      QStringLiteral("CREATE TRIGGER refuse_changes BEFORE UPDATE ON \"訂貨主檔\" "
                     "BEGIN SELECT RAISE(ABORT, 'changes refused'); END"));
  table.Edit();
  table.FieldByName(QStringLiteral("員工編號"))->SetAsInteger(99);
  ModalBoxAnswerer errors(ModalBoxAnswerer::Answer::ClickOk, kReadingMilliseconds);
  // Should the repeat go on inside the error box, this release (which no box blocks) ends it, so
  // that the test counts the boxes instead of hanging.
  QTimer::singleShot(kHoldMilliseconds + 2 * kReadingMilliseconds, button(TNavigateBtn::nbNext),
                     [this] { QTest::mouseRelease(button(TNavigateBtn::nbNext), Qt::LeftButton); });

  hold(TNavigateBtn::nbNext, kHoldMilliseconds);

  ASSERT_EQ(errors.Count(), 1);
  EXPECT_TRUE(errors.Texts().front().contains(QStringLiteral("changes refused")))
      << errors.Texts().front().toStdString();
  EXPECT_EQ(table.State(), data::TDataSetState::dsEdit);
  EXPECT_EQ(table.RecNo(), 1);
  EXPECT_EQ(table.FieldByName(QStringLiteral("員工編號"))->AsInteger(), 99);
}

}  // namespace
