/*
 * Keeps one unowned stop flag pointer per thread, so the flag must outlive its registration;
 * without one, no stop is reported.
 */
#include "FetchStop.h"

namespace db {
namespace {

thread_local const std::atomic<bool>* stopFlag = nullptr;

}  // namespace

void SetThreadStopFlag(const std::atomic<bool>* flag) {
  stopFlag = flag;
}

const std::atomic<bool>* ThreadStopFlag() {
  return stopFlag;
}

bool FetchStopRequested() {
  return stopFlag && stopFlag->load(std::memory_order_relaxed);
}

void ThrowIfFetchStopped() {
  if (FetchStopRequested()) throw FetchStopped();
}

}  // namespace db
