#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace forms {

// Keeps the windows alive while a request waits for the database longer than a moment: shows a
// busy cursor, and delivers what the window system and the accessibility bus send meanwhile, so
// that the windows repaint (also where another window uncovered them) and a screen reader gets
// its answers. The user's input is not taken during the wait: it is dropped, but for Esc, which
// asks the wait to stop, and the closing of a window, which asks it to stop and is carried out
// once it has. The end of the session stops every wait from then on (see SessionEnding()). Timers
// do not run, and the program's own queued actions that could change or destroy what the request
// works on wait for its end (RunAfterWaits). The program tells it of the database's waits: this
// layer does not know the database.
class BusyDuringWaits {
 public:
  BusyDuringWaits();
  ~BusyDuringWaits();

  // Called again and again while the answer has not come; `elapsed` since the request was sent.
  void waiting(std::chrono::milliseconds elapsed);
  // Called once the wait is over, however it ended.
  void finished();
  // The user asked the wait to stop (Esc, closing a window), or the session is ending.
  bool stopRequested() const;

 private:
  class InputHold;

  std::unique_ptr<InputHold> hold_;  // filters the application's events while a wait lasts
  bool cursorShown_ = false;
  bool delivering_ = false;  // inside the delivery of the events that came during the wait
};

// Whether a database request of the windows' thread is waiting now.
bool WaitUnderWay();

// Runs `action` from the event loop once no request waits, and not at all once `context` is gone.
void RunAfterWaits(QObject* context, std::function<void()> action);

}  // namespace forms
