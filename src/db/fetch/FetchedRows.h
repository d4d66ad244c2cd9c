#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "RowSink.h"
#include "db/FetchTuning.h"
#include "db/store/RowStore.h"

namespace db {

// A recursive mutex that knows whether the calling thread holds it, so that a wait that must not
// be made under it (it would give back only one level, and never be woken) is refused at once.
class OwnedRecursiveMutex {
 public:
  void lock() {
    mutex_.lock();
    owner_.store(std::this_thread::get_id(), std::memory_order_relaxed);
    ++depth_;
  }
  bool try_lock() {
    if (!mutex_.try_lock()) return false;
    owner_.store(std::this_thread::get_id(), std::memory_order_relaxed);
    ++depth_;
    return true;
  }
  void unlock() {
    if (--depth_ == 0) owner_.store(std::thread::id(), std::memory_order_relaxed);
    mutex_.unlock();
  }
  // Only the holder ever stores its own id, so a thread that reads its own id holds the lock.
  bool heldByThisThread() const {
    return owner_.load(std::memory_order_relaxed) == std::this_thread::get_id();
  }

 private:
  std::recursive_mutex mutex_;            // the lock itself
  std::atomic<std::thread::id> owner_{};  // the holding thread; none while it is free
  int depth_ = 0;                         // levels held by the owner; written by the owner only
};

// Where a fetch stands. The moves: Describing -> Arriving (the store begun) -> Complete, or from
// either of the first two -> Failed -> FailureTold (its failure thrown once, where someone looks).
enum class FetchState {
  Describing,   // the fetch runs and has not begun its store yet
  Arriving,     // the fetch runs and appends rows to the store
  Complete,     // every row is in
  Failed,       // the fetch ended before its end; nobody has been told why yet
  FailureTold,  // ... and its failure has been handed out
};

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
  // Starts `fetch` on a thread of its own and returns once it has stored `firstRows` rows, has
  // stored some and spent `firstRowsBudget`, or has ended. Throws what the fetch threw when it
  // ended before storing a row, and what stopped the wait when it was asked to stop (the fetch
  // then ends before this returns).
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
  // The rows whose values are here: all those stored, unless they come in pages.
  int presentRows() const;
  // The rows are a snapshot whose every row is counted at once, their values coming in pages:
  // storedRows() stays as it is while they come.
  bool countedAtOnce() const;
  // The fetch still runs: more rows may come.
  bool arriving() const;
  // The values of the row at `position` have come.
  bool present(int position) const;
  // The value of a cell; null, and its page asked for before the others, while it has not come.
  CellValue valueAt(int row, int column);
  // Waits until the row at `position` has come (its page first) or the fetch has ended; refused
  // under the lock as waitForRows() is.
  void waitForRow(int position);
  // The position of the row whose value in `column`, the column the rows ascend by, is `key`,
  // waiting for its page only; -1 when no row has it; kPlaceNotYetKnown while the rows' keys
  // have not come, kPlaceNotKnown when it cannot be told so.
  static constexpr int kPlaceNotKnown = -2;
  static constexpr int kPlaceNotYetKnown = -3;
  int placeOfKey(int column, qint64 key);
  // Waits until `rows` rows are stored, every row is counted (see countedAtOnce()), or the fetch
  // has ended, telling the wait observer while it
  // waits, so that the windows show that the program is busy. Throws std::logic_error when the
  // calling thread holds the lock (inside withStore()): the fetch could never store a row.
  void waitForRows(int rows);
  // Waits until every row is counted: the fetch has ended, or counted its rows at once.
  void waitForCount();
  // Waits until the fetch has ended; refused under the lock as waitForRows() is.
  void waitForEnd();
  // The failure that ended the fetch, the first time it is asked for; null otherwise.
  std::exception_ptr takeFailure();
  // The fetch failed, and nobody has asked for its failure yet.
  bool failureUntold() const;

  // For tests: from now on no fetch gets a thread of its own, as when none can be had.
  static void SetThreadsUnavailableForTests(bool unavailable);

 private:
  class Sink;

  void run(const Fetch& fetch);
  void waitForFirstRows(int firstRows, std::chrono::steady_clock::time_point budgetEnd);
  // Waits until `done()`, asked with the lock held whenever `rows` rows are stored, the fetch has
  // ended, or another interval has passed. A wait the user stops fails saying `whatBecameOfIt`.
  template <typename Done>
  void waitUntil(
      int rows, Done done,
      const char* whatBecameOfIt = "the rows that have come are shown, and more keep coming");

  // Under the lock: the page goes before the others not yet read.
  void wishPage(int page);
  int takeNextPage();
  void waitForPage(int page);

  // Under the lock: asserts that the state, the failure and the pages agree with the store;
  // nothing in a build with NDEBUG.
  void checkInvariants() const;

  bool running() const {
    return state_ == FetchState::Describing || state_ == FetchState::Arriving;
  }

  // Two threads share this object: the owner's (the window's thread, which made it and reads the
  // rows) and the fetching thread, which appends them. Every field below but stopping_ and
  // thread_ is read and written under mutex_ alone, apart from the constructor's writes made
  // before the fetching thread starts.
  //
  // Recursive: a change holds it while it waits for its database, and the windows the wait
  // observer repaints meanwhile read rows on the same thread.
  mutable OwnedRecursiveMutex mutex_;
  // Notified by the fetching thread when rows were stored, a page placed or the fetch ended;
  // waited on by the owner's thread in waitUntil().
  std::condition_variable_any changed_;
  // Rows stored that wake the waiting thread; 0 while none waits. Set by the owner's thread
  // while it waits, reset by the fetching thread once it has stored that many.
  int wakeAtRows_ = 0;
  // The rows: empty until the fetch has described the result (or set by the constructor for rows
  // fetched already). Begun, appended to, given its pages and shrunk by the fetching thread;
  // changed by the owner's thread through withStore() with its own inserts, edits and removals.
  std::optional<RowStore> store_;
  // Set to Describing by the constructor; moved to Arriving, then to Complete or Failed, by the
  // fetching thread; from Failed to FailureTold by the owner's thread in takeFailure().
  FetchState state_ = FetchState::Complete;
  // Why the fetch ended early, from Failed on; set once by the fetching thread as it ends.
  std::exception_ptr failure_;
  // The pages of a snapshot read in pages (empty while the store is not paged):
  // One per page: 1 once a reader has taken it to read, or it came without being taken (the
  // first page, read with the description). Assigned when the pages begin, then set by the
  // fetching thread as it takes or places a page; never cleared.
  std::vector<char> pageTaken_;
  // The page the fetching thread reads next once no wished page is left; only it writes this.
  int nextPageInOrder_ = 0;
  // Pages wished for and not yet taken, the last wished last and read first, at most
  // kMostWishedPages: added by the owner's thread as it reads a row not yet come (and by the
  // fetching thread for both ends when the pages begin), taken by the fetching thread.
  std::vector<int> wishedPages_;
  // The first key of each page, ascending, for placeOfKey(); empty when the rows have no such
  // key. Set by the fetching thread, with the pages or later.
  std::vector<qint64> firstKeys_;
  bool keysKnown_ = false;  // firstKeys_ is set; by the fetching thread
  // The owner wants no more rows: set by the owner's thread (the destructor, or a first wait that
  // was stopped), read without the lock by the fetching thread and the engine's waits.
  std::atomic<bool> stopping_{false};
  // The fetching thread, when one could be had; started and joined by the owner's thread only.
  std::thread thread_;
};

}  // namespace db
