#include "ObservedWaits.h"

#include <QString>
#include <chrono>
#include <thread>

#include "FileReaders.h"
#include "db/api/WaitObserver.h"

namespace db::sqlite {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::chrono::milliseconds kLockRetryInterval{10};
// Virtual machine steps between two looks at the clock while a statement runs: a few
// microseconds of work, so that a long statement tells the observer in time.
constexpr int kStepsBetweenLooks = 1000;

// The request under way on this thread, if any.
struct Request {
  bool underWay = false;
  Clock::time_point started;
  Clock::time_point lastTold;         // when the observer was last told, or the request began
  Clock::time_point othersLockSince;  // since the lock waited for could only be another's
  bool told = false;                  // the observer has been told of a wait of this request
  bool stopped = false;               // the user asked the wait to stop
};
thread_local Request request;

// Tells the observer; true when the user has asked the wait to stop.
bool TellObserver(Clock::time_point now) {
  if (!request.underWay) return false;
  WaitObserver* observer = CurrentWaitObserver();
  if (!observer) return false;
  request.told = true;
  request.lastTold = now;
  observer->waiting(std::chrono::duration_cast<std::chrono::milliseconds>(now - request.started));
  if (observer->stopRequested()) request.stopped = true;
  return request.stopped;
}

// SQLite's busy handler: `attempt` counts the retries of this one wait, from 0.
int WaitForLock(void* connection, int attempt) {
  const Clock::time_point now = Clock::now();
  if (attempt == 0) request.othersLockSince = now;
  const char* file = sqlite3_db_filename(static_cast<sqlite3*>(connection), "main");
  if (file && ThisProgramReads(QString::fromUtf8(file))) {
    request.othersLockSince = now;  // ends by itself once the fetch has its rows
  } else if (now - request.othersLockSince >=
             std::chrono::milliseconds(kOthersLockLimitMilliseconds)) {
    return 0;
  }
  if (now - request.lastTold >= kWaitObserverInterval && TellObserver(now)) return 0;
  std::this_thread::sleep_for(kLockRetryInterval);
  return 1;
}

// SQLite's progress handler: non-zero interrupts the statement.
int WatchLongStatement(void*) {
  if (request.stopped) return 1;
  const Clock::time_point now = Clock::now();
  if (request.underWay && now - request.lastTold >= kWaitObserverInterval) {
    return TellObserver(now) ? 1 : 0;
  }
  return 0;
}

}  // namespace

void ObserveWaits(sqlite3* database) {
  sqlite3_busy_handler(database, WaitForLock, database);
  sqlite3_progress_handler(database, kStepsBetweenLooks, WatchLongStatement, nullptr);
}

ObservedRequest::ObservedRequest() : outermost_(!request.underWay) {
  if (!outermost_) return;
  request = Request();
  request.underWay = true;
  request.started = request.lastTold = Clock::now();
}

ObservedRequest::~ObservedRequest() {
  if (!outermost_) return;
  const bool told = request.told;
  request = Request();
  if (!told) return;
  if (WaitObserver* observer = CurrentWaitObserver()) observer->finished();
}

bool RequestStoppedByUser() {
  return request.stopped;
}

QString LockedFileMessage(const QString& engineText) {
  return QStringLiteral(
             "The database file is locked by another program that is changing it, and it did "
             "not let go within %1 seconds; nothing was stored. Try again when the other program "
             "has finished (%2)")
      .arg(kOthersLockLimitMilliseconds / 1000)
      .arg(engineText);
}

}  // namespace db::sqlite
