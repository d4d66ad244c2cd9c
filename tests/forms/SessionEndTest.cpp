// The system asks the process to end (SIGTERM): from the signal on every wait for the database is
// asked to stop and no box waits for an answer, and a process that is still running a second
// later, stuck where nothing reaches it, is ended as the signal ends a program that does not
// handle it. Each case runs in a process of its own, which the signal is sent to.
#include <gtest/gtest.h>

#include <QObject>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <thread>

#include "forms/BusyDuringWaits.h"
#include "forms/MessageBox.h"
#include "forms/SessionEnd.h"

namespace {

using std::chrono::seconds;

// Far longer than the program has to end: a process still here then was not ended.
constexpr seconds kHang{10};

void StayWithoutTheEventLoop() {
  const auto started = std::chrono::steady_clock::now();
  while (std::chrono::steady_clock::now() - started < kHang) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

class SessionEndDeathTest : public testing::Test {
 protected:
  // The case runs in a fresh process started for it, not in a copy of this one and its threads.
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(SessionEndDeathTest, FromTheSignalOnEveryWaitIsAskedToStopAndNoBoxWaitsForAnAnswer) {
  EXPECT_EXIT(
      {
        QObject context;
        forms::WatchSessionEnd(&context, [] {});
        forms::BusyDuringWaits observer;
        if (observer.stopRequested()) std::exit(2);
        std::raise(SIGTERM);
        // Before the event loop has delivered the signal.
        if (!forms::SessionEnding() || !observer.stopRequested()) std::exit(3);
        const forms::MessageResult answer =
            forms::ShowMessageBox(QStringLiteral("Delete record?"), QStringLiteral("Orders"),
                                  forms::MessageIcon::Question, forms::MessageButtons::OkCancel);
        std::exit(answer == forms::MessageResult::Cancel ? 0 : 4);
      },
      testing::ExitedWithCode(0), "");
}

TEST_F(SessionEndDeathTest, AProcessStuckAfterTheSignalIsEndedByItSayingWhy) {
  EXPECT_EXIT(
      {
        QObject context;
        forms::WatchSessionEnd(&context, [] {});
        std::raise(SIGTERM);
        // As in one long step of the engine: the event loop never runs again.
        StayWithoutTheEventLoop();
        std::exit(2);
      },
      testing::KilledBySignal(SIGTERM),
      "did not end within 1 second of being asked to and ends at once");
}

}  // namespace
