#include "WaitObserver.h"

#include <thread>

namespace db {
namespace {

WaitObserver* observer = nullptr;
std::thread::id observedThread;  // the windows' thread, which set the observer

}  // namespace

void SetWaitObserver(WaitObserver* newObserver) {
  observer = newObserver;
  observedThread = std::this_thread::get_id();
}

QString StoppedAtYourRequest(const QString& stored) {
  return QStringLiteral("The wait was stopped at your request before the database had done it; ") +
         stored;
}

WaitObserver* CurrentWaitObserver() {
  // A fetch on a thread of its own makes the windows wait for nothing.
  return std::this_thread::get_id() == observedThread ? observer : nullptr;
}

}  // namespace db
