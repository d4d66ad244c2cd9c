/*
 * Keeps one process-wide observer pointer, null until one is set, without owning it.
 */
#include "WaitObserver.h"

namespace db {
namespace {

WaitObserver* observer = nullptr;

}  // namespace

void SetWaitObserver(WaitObserver* newObserver) {
  observer = newObserver;
}

WaitObserver* CurrentWaitObserver() {
  return observer;
}

}  // namespace db
