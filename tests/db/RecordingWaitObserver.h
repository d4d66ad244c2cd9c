#pragma once

#include <algorithm>
#include <chrono>
#include <functional>

#include "db/api/WaitObserver.h"

// Stands for the windows while it lives: counts what the waits of this thread tell it, runs
// `onWaiting` on each call, and asks every wait to stop once `stop` is set.
class RecordingWaitObserver : public db::WaitObserver {
 public:
  RecordingWaitObserver() { db::SetWaitObserver(this); }
  ~RecordingWaitObserver() override { db::SetWaitObserver(nullptr); }
  RecordingWaitObserver(const RecordingWaitObserver&) = delete;
  RecordingWaitObserver& operator=(const RecordingWaitObserver&) = delete;

  void waiting(std::chrono::milliseconds elapsed) override {
    ++waitingCalls;
    longestElapsed = std::max(longestElapsed, elapsed);
    if (onWaiting) onWaiting(elapsed);
  }
  void finished() override { ++finishedCalls; }
  bool stopRequested() const override { return stop; }

  std::function<void(std::chrono::milliseconds)> onWaiting;
  bool stop = false;
  int waitingCalls = 0;
  int finishedCalls = 0;
  std::chrono::milliseconds longestElapsed{0};
};
