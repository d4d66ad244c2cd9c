#pragma once

#include <QString>
#include <chrono>

namespace db {

// Told while a request waits for its database's answer, so that the windows can show that the
// program is busy and keep painting; this layer never touches widgets itself. It is called on the
// thread that waits, and must not start another request (one started from it is refused).
class WaitObserver {
 public:
  virtual ~WaitObserver() = default;
  // Called again and again while the answer has not come; `elapsed` since the request was sent.
  virtual void waiting(std::chrono::milliseconds elapsed) = 0;
  // Called once the wait that called waiting() is over, however it ended.
  virtual void finished() = 0;
  // The user has asked, since waiting() was first called for this wait, that it stop (Esc, or
  // closing a window). The wait then ends as soon as its database allows, storing nothing that
  // was not stored already, and says so.
  virtual bool stopRequested() const { return false; }
};

// The message of a request that ended because the user asked it to stop; `stored` says what
// became of the change, if any (for a read: "nothing was changed").
QString StoppedAtYourRequest(const QString& stored);

// How often a wait tells the observer: often enough for the window to paint smoothly.
constexpr std::chrono::milliseconds kWaitObserverInterval{50};

// The observer told about every wait of the calling thread (the windows' thread) from now on;
// nullptr for none. Waits on other threads are not told. The caller keeps it alive.
void SetWaitObserver(WaitObserver* observer);
WaitObserver* CurrentWaitObserver();

}  // namespace db
