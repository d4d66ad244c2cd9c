#pragma once

#include <chrono>

#include "db/WaitObserver.h"

namespace forms {

// Shows a busy cursor while a request waits for the database longer than a moment, and lets the
// windows repaint what the program asks to repaint meanwhile. Nothing else is delivered during
// the wait: user input, timers and queued calls (a window freeing itself, a navigator button's
// repeat) could change or destroy the data set whose request is under way.
class BusyDuringWaits : public db::WaitObserver {
 public:
  void waiting(std::chrono::milliseconds elapsed) override;
  void finished() override;

 private:
  bool cursorShown_ = false;
};

}  // namespace forms
