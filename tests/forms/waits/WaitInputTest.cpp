// While a request waits, the windows get what the window system sends them, but not the user's
// input: a click does nothing, Esc asks the wait to stop, closing a window asks it to stop and
// closes the window once it has; no timer runs, and an action queued to run after waits runs
// once the wait is over. The wait is played here as an engine plays it: the observer told again
// and again until the answer comes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <functional>
#include <thread>

#include "forms/BusyDuringWaits.h"

namespace {

using std::chrono::milliseconds;

// Tells `observer` of a wait as an engine does, every 20 ms, running `during(step)` at each step
// as the user's doing; then ends the wait.
void Wait(forms::BusyDuringWaits& observer, int steps, const std::function<void(int)>& during) {
  for (int step = 0; step < steps; ++step) {
    observer.waiting(milliseconds(20 * step));
    during(step);
    std::this_thread::sleep_for(milliseconds(20));
  }
  observer.finished();
}

class WaitInput : public testing::Test {
 protected:
  WaitInput() {
    button.setText(QStringLiteral("Next"));
    QObject::connect(&button, &QPushButton::clicked, [this] { ++clicks; });
    button.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&button));
  }

  forms::BusyDuringWaits observer;
  QPushButton button;
  int clicks = 0;
};

TEST_F(WaitInput, AClickDuringAWaitDoesNothingAndOneAfterItWorks) {
  Wait(observer, 5, [&](int step) {
    if (step == 1) QTest::mouseClick(&button, Qt::LeftButton);
  });
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(observer.stopRequested());
  QTest::mouseClick(&button, Qt::LeftButton);
  EXPECT_EQ(clicks, 1);
}

TEST_F(WaitInput, EscAsksTheWaitToStopUntilItEnds) {
  bool stopAsked = false;
  Wait(observer, 5, [&](int step) {
    if (step == 1) QTest::keyClick(&button, Qt::Key_Escape);
    if (step == 2) stopAsked = observer.stopRequested();
  });
  EXPECT_TRUE(stopAsked);
  EXPECT_FALSE(observer.stopRequested()) << "the next wait starts afresh";
}

TEST_F(WaitInput, AWindowClosedDuringAWaitStopsItAndClosesOnceItIsOver) {
  bool shownDuringTheWait = false;
  Wait(observer, 5, [&](int step) {
    if (step == 1) button.close();
    if (step == 3) shownDuringTheWait = button.isVisible() && observer.stopRequested();
  });
  EXPECT_TRUE(shownDuringTheWait);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !button.isVisible(); }, 2000));
}

TEST_F(WaitInput, NoTimerRunsDuringAWaitAndQueuedActionsWaitForItsEnd) {
  int ticks = 0;
  QTimer timer;
  timer.setInterval(10);
  QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
  timer.start();
  bool ranAfterWaits = false;
  int ticksDuringTheWait = -1;
  bool ranDuringTheWait = false;
  Wait(observer, 10, [&](int step) {
    if (step == 0) {
      ticks = 0;
      forms::RunAfterWaits(&button, [&] { ranAfterWaits = true; });
    }
    if (step == 9) {
      ticksDuringTheWait = ticks;
      ranDuringTheWait = ranAfterWaits;
    }
  });
  EXPECT_EQ(ticksDuringTheWait, 0);
  EXPECT_FALSE(ranDuringTheWait);
  EXPECT_TRUE(QTest::qWaitFor([&] { return ranAfterWaits && ticks > 0; }, 2000));
}

// What the window system asks for is delivered: a window another one uncovered, or that the
// program asked to repaint, is painted during the wait.
class PaintCounter : public QWidget {
 public:
  int paints = 0;

 protected:
  void paintEvent(QPaintEvent*) override { ++paints; }
};

TEST_F(WaitInput, AWindowIsRepaintedDuringAWait) {
  PaintCounter window;
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  int paintsDuringTheWait = 0;
  Wait(observer, 5, [&](int step) {
    if (step == 0) {
      window.paints = 0;
      window.update();
    }
    if (step == 4) paintsDuringTheWait = window.paints;
  });
  EXPECT_GT(paintsDuringTheWait, 0);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
