#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include "RowSink.h"
#include "RowStore.h"

namespace db {

// The rows of one result as the window's thread sees them: all fetched at once, or still arriving
// from a fetch that runs on a thread of its own and appends them under this object's lock. The
// window's thread reads and changes the store only through withStore(), so that it never sees a
// row half appended; the fetch never waits for the window's thread longer than one such call.
class FetchedRows {
 public:
  // Runs on the fetching thread: describes the result, begins the sink's store and appends every
  // row to it; throws core::EOleException with the engine's text on failure.
  using Fetch = std::function<void(RowSink&)>;

  // Rows fetched already.
  explicit FetchedRows(RowStore complete);
  // Rows enough for the first screen of any window, and the time an open may wait for them once
  // some have come.
  static constexpr int kFirstRows = 200;
  static constexpr std::chrono::milliseconds kFirstRowsBudget{100};

  // Starts `fetch` on a thread of its own and returns once it has stored `firstRows` rows, has
  // stored some and spent `firstRowsBudget`, or has ended. Throws what the fetch threw when it
  // ended before storing a row.
  explicit FetchedRows(Fetch fetch, int firstRows = kFirstRows,
                       std::chrono::milliseconds firstRowsBudget = kFirstRowsBudget);
  // Stops a fetch still running and waits for its thread, which ends at its next row or wait.
  ~FetchedRows();
  FetchedRows(const FetchedRows&) = delete;
  FetchedRows& operator=(const FetchedRows&) = delete;

  // Runs `action(store)` under the lock.
  template <typename Action>
  auto withStore(Action action) -> decltype(action(std::declval<RowStore&>())) {
    const std::lock_guard lock(mutex_);
    return action(*store_);
  }
  template <typename Action>
  auto withStore(Action action) const -> decltype(action(std::declval<const RowStore&>())) {
    const std::lock_guard lock(mutex_);
    return action(*store_);
  }

  int storedRows() const;
  // The fetch still runs: more rows may come.
  bool arriving() const;
  // Waits until `rows` rows are stored or the fetch has ended, telling the wait observer while it
  // waits, so that the windows show that the program is busy.
  void waitForRows(int rows);
  // Waits until the fetch has ended.
  void waitForEnd();
  // The failure that ended the fetch, the first time it is asked for; null otherwise.
  std::exception_ptr takeFailure();
  // The fetch failed, and nobody has asked for its failure yet.
  bool failureUntold() const;

 private:
  class Sink;

  void run(const Fetch& fetch);
  // Waits until `done()`, asked with the lock held whenever `rows` rows are stored, the fetch has
  // ended, or another interval has passed.
  template <typename Done>
  void waitUntil(int rows, Done done);

  // Recursive: a change holds it while it waits for its database, and the windows the wait
  // observer repaints meanwhile read rows on the same thread.
  mutable std::recursive_mutex mutex_;
  std::condition_variable_any changed_;  // rows were stored, or the fetch ended
  int wakeAtRows_ = 0;             // rows stored that wake the waiting thread; 0 while none waits
  std::optional<RowStore> store_;  // once the fetch has described the result
  bool running_ = false;
  std::exception_ptr failure_;
  bool failureTaken_ = false;
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};

}  // namespace db
