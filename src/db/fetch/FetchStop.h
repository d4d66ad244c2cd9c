#pragma once

#include <atomic>
#include <exception>

namespace db {

// Ends a fetch whose rows are no longer wanted: its data set was closed or refreshed. Not a
// failure: nobody is told of it.
class FetchStopped : public std::exception {
 public:
  const char* what() const noexcept override { return "the fetch was stopped"; }
};

// The flag that asks the fetch running on this thread to stop; null on a thread that runs none.
// An engine's waits check it, so that a fetch waiting for a stalled link ends at once.
void SetThreadStopFlag(const std::atomic<bool>* flag);
bool FetchStopRequested();
// The flag of this thread's fetch, for the threads it starts to read its rows with it.
const std::atomic<bool>* ThreadStopFlag();
// Throws FetchStopped when the fetch on this thread has been asked to stop.
void ThrowIfFetchStopped();

}  // namespace db
