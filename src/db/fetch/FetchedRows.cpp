#include "FetchedRows.h"

#include <algorithm>
#include <cassert>
#include <limits>
#include <memory>
#include <stdexcept>
#include <system_error>

#include "FetchStop.h"
#include "db/api/DatabaseError.h"
#include "db/api/WaitObserver.h"

namespace db {
namespace {

std::atomic<bool> threadsUnavailable{false};

// Pages asked for and not yet read that are remembered: the screen the user left long ago need
// not come before the rest.
constexpr std::size_t kMostWishedPages = 16;

}  // namespace

void FetchedRows::SetThreadsUnavailableForTests(bool unavailable) {
  threadsUnavailable = unavailable;
}

// The fetching thread's side: every change to the store is made under the lock.
class FetchedRows::Sink : public RowSink {
 public:
  explicit Sink(FetchedRows& rows) : rows_(rows) {}

  void begin(RowStore store) override {
    // The window's thread reads texts while more rows are appended.
    store.keepTextsInPlace();
    {
      const std::lock_guard lock(rows_.mutex_);
      rows_.store_.emplace(std::move(store));
      rows_.state_ = FetchState::Arriving;
      rows_.checkInvariants();
    }
    rows_.changed_.notify_all();
  }

  void beginPages(RowStore store, int rows, int pageRows, std::vector<qint64> firstKeys) override {
    {
      const std::lock_guard lock(rows_.mutex_);
      // The rows begun already are the first page.
      if (!rows_.store_) rows_.store_.emplace(std::move(store));
      RowStore& pagedStore = *rows_.store_;
      pagedStore.beginPages(rows, pageRows);
      const int pages = pagedStore.pageCount();
      rows_.pageTaken_.assign(pages, 0);
      for (int page = 0; page < pages; ++page) {
        if (pagedStore.pagePresent(page)) rows_.pageTaken_[page] = 1;
      }
      rows_.keysKnown_ = !firstKeys.empty();
      rows_.firstKeys_ = std::move(firstKeys);
      // Both ends first: the open shows the first rows, and Last is the next thing many do.
      if (pages > 1) rows_.wishPage(pages - 1);
      rows_.wishPage(0);
      rows_.state_ = FetchState::Arriving;
      rows_.checkInvariants();
    }
    rows_.changed_.notify_all();
  }

  void setFirstKeys(std::vector<qint64> firstKeys) override {
    {
      const std::lock_guard lock(rows_.mutex_);
      rows_.firstKeys_ = std::move(firstKeys);
      rows_.keysKnown_ = true;
      rows_.checkInvariants();
    }
    rows_.changed_.notify_all();
  }

  int nextPage() override {
    const std::lock_guard lock(rows_.mutex_);
    if (rows_.stopping_.load(std::memory_order_relaxed)) return -1;
    const int page = rows_.takeNextPage();
    rows_.checkInvariants();
    return page;
  }

  void placePage(int page, RowStore rows) override {
    {
      const std::lock_guard lock(rows_.mutex_);
      if (rows_.stopping_.load(std::memory_order_relaxed)) throw FetchStopped();
      rows_.store_->placePage(page, std::move(rows));
      rows_.pageTaken_[page] = 1;  // placed by the fetch without taking it first
      rows_.checkInvariants();
    }
    rows_.changed_.notify_all();
  }

  void append(const std::function<void(RowStore&)>& append) override {
    const std::lock_guard lock(rows_.mutex_);
    if (rows_.stopping_.load(std::memory_order_relaxed)) throw FetchStopped();
    append(*rows_.store_);
    // Woken once, not at every row: the window's thread would otherwise wake as often as rows come.
    if (rows_.wakeAtRows_ > 0 && rows_.store_->rowCount() >= rows_.wakeAtRows_) {
      rows_.wakeAtRows_ = 0;
      rows_.changed_.notify_all();
    }
    rows_.checkInvariants();
  }

 private:
  FetchedRows& rows_;
};

FetchedRows::FetchedRows(RowStore complete) : store_(std::move(complete)) {}

FetchedRows::FetchedRows(Fetch fetch, int firstRows, std::chrono::milliseconds firstRowsBudget) {
  state_ = FetchState::Describing;  // before the thread starts: nothing else runs yet
  const auto shared = std::make_shared<const Fetch>(std::move(fetch));
  try {
    if (threadsUnavailable) {
      throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    }
    thread_ = std::thread([this, shared] { run(*shared); });
  } catch (const std::system_error&) {
    run(*shared);  // no thread to be had: every row is fetched here, before the rows are shown
  }
  const auto budgetEnd = std::chrono::steady_clock::now() + firstRowsBudget;
  try {
    waitForFirstRows(firstRows, budgetEnd);
  } catch (...) {
    // The wait was stopped (Esc, the end of the session): the fetch must end before its thread
    // is let go of, as a destructor would do.
    stopping_ = true;
    if (thread_.joinable()) thread_.join();
    throw;
  }
  std::unique_lock lock(mutex_);
  if (state_ == FetchState::Failed && (!store_ || store_->presentRows() == 0)) {
    const std::exception_ptr failure = failure_;
    lock.unlock();
    if (thread_.joinable()) thread_.join();
    std::rethrow_exception(failure);
  }
}

void FetchedRows::waitForFirstRows(int firstRows, std::chrono::steady_clock::time_point budgetEnd) {
  const auto done = [&] {
    if (!running()) return true;
    if (state_ == FetchState::Describing) return false;
    if (store_->paged()) {
      const int pages = store_->pageCount();
      if (pages == 0) return true;
      return store_->pagePresent(0) &&
             (store_->pagePresent(pages - 1) || std::chrono::steady_clock::now() >= budgetEnd);
    }
    const int stored = store_->rowCount();
    return stored >= firstRows || (stored > 0 && std::chrono::steady_clock::now() >= budgetEnd);
  };
  waitUntil(firstRows, done, "nothing was changed, and no rows were read");
}

FetchedRows::~FetchedRows() {
  stopping_ = true;
  if (thread_.joinable()) thread_.join();
}

void FetchedRows::run(const Fetch& fetch) {
  SetThreadStopFlag(&stopping_);
  std::exception_ptr failure;
  try {
    Sink sink(*this);
    fetch(sink);
  } catch (...) {
    // A fetch asked to stop may end with the engine's own "interrupted": nobody wants its rows.
    if (!stopping_) failure = std::current_exception();
  }
  SetThreadStopFlag(nullptr);
  {
    const std::lock_guard lock(mutex_);
    if (!failure && !store_) failure = std::make_exception_ptr(FetchStopped());
    if (store_) store_->shrinkToFit();
    failure_ = failure;
    state_ = failure ? FetchState::Failed : FetchState::Complete;
    checkInvariants();
  }
  changed_.notify_all();
}

int FetchedRows::storedRows() const {
  const std::lock_guard lock(mutex_);
  return store_ ? store_->rowCount() : 0;
}

int FetchedRows::presentRows() const {
  const std::lock_guard lock(mutex_);
  return store_ ? store_->presentRows() : 0;
}

bool FetchedRows::countedAtOnce() const {
  const std::lock_guard lock(mutex_);
  return store_ && store_->paged();
}

bool FetchedRows::present(int position) const {
  const std::lock_guard lock(mutex_);
  return !store_ || !store_->paged() || store_->present(position);
}

CellValue FetchedRows::valueAt(int row, int column) {
  const std::lock_guard lock(mutex_);
  if (store_->paged() && !store_->present(row)) {
    wishPage(store_->pageOf(row));
    checkInvariants();
  }
  return store_->value(row, column);
}

void FetchedRows::wishPage(int page) {
  if (page < 0 || pageTaken_[page]) return;
  if (!wishedPages_.empty() && wishedPages_.back() == page) return;
  std::erase(wishedPages_, page);
  wishedPages_.push_back(page);
  if (wishedPages_.size() > kMostWishedPages) wishedPages_.erase(wishedPages_.begin());
}

int FetchedRows::takeNextPage() {
  while (!wishedPages_.empty()) {
    const int page = wishedPages_.back();
    wishedPages_.pop_back();
    if (pageTaken_[page]) continue;
    pageTaken_[page] = 1;
    return page;
  }
  const int pages = static_cast<int>(pageTaken_.size());
  while (nextPageInOrder_ < pages) {
    const int page = nextPageInOrder_++;
    if (pageTaken_[page]) continue;
    pageTaken_[page] = 1;
    return page;
  }
  return -1;
}

void FetchedRows::waitForRow(int position) {
  int page = -1;
  {
    const std::lock_guard lock(mutex_);
    if (!store_ || !store_->paged() || store_->present(position)) return;
    page = store_->pageOf(position);
  }
  waitForPage(page);
}

void FetchedRows::waitForPage(int page) {
  {
    const std::lock_guard lock(mutex_);
    wishPage(page);
  }
  waitUntil(1, [&] { return !running() || store_->pagePresent(page); });
}

namespace {

// Where `key` is among `count` rows from `first` whose values in the column ascend, as `valueAt`
// reads them: the row, or -1.
template <typename ValueAt>
int SearchAscending(int first, int count, qint64 key, ValueAt valueAt) {
  int low = first;
  int high = first + count - 1;
  while (low <= high) {
    const int middle = low + (high - low) / 2;
    const CellValue value = valueAt(middle);
    if (value.kind != CellValue::Kind::Integer) return -1;
    if (value.integer == key) return middle;
    if (value.integer < key) {
      low = middle + 1;
    } else {
      high = middle - 1;
    }
  }
  return -1;
}

}  // namespace

int FetchedRows::placeOfKey(int column, qint64 key) {
  int page = -1;
  {
    const std::lock_guard lock(mutex_);
    if (!store_) return running() ? kPlaceNotYetKnown : kPlaceNotKnown;
    const RowStore& store = *store_;
    if (!store.paged()) {
      // The first rows, in the order of the key, before the rows are counted: it is among them,
      // or it comes later, or it is not there.
      const int rows = store.rowCount();
      const int found =
          SearchAscending(0, rows, key, [&](int row) { return store.value(row, column); });
      if (found >= 0 || !running()) return found;
      const bool beyond = rows == 0 || store.value(rows - 1, column).integer < key;
      return beyond ? kPlaceNotYetKnown : -1;
    }
    if (!keysKnown_) return kPlaceNotYetKnown;
    if (firstKeys_.empty()) return kPlaceNotKnown;
    const auto after = std::upper_bound(firstKeys_.begin(), firstKeys_.end(), key);
    if (after == firstKeys_.begin()) return -1;
    page = static_cast<int>(after - firstKeys_.begin()) - 1;
  }
  // A page comes in a few milliseconds.
  waitForPage(page);
  const std::lock_guard lock(mutex_);
  if (!store_->pagePresent(page)) return kPlaceNotKnown;  // the fetch ended before it came
  const int first = page * store_->pageRows();
  const int count = std::min(store_->pageRows(), store_->snapshotRows() - first);
  const int found = SearchAscending(first, count, key,
                                    [&](int row) { return store_->snapshotValue(row, column); });
  return found < 0 ? -1 : store_->positionOfSnapshotRow(found);
}

bool FetchedRows::arriving() const {
  const std::lock_guard lock(mutex_);
  return running();
}

void FetchedRows::waitForRows(int rows) {
  // Rows counted at once are all there are.
  waitUntil(rows, [&] {
    return !running() || (store_ && (store_->rowCount() >= rows || store_->paged()));
  });
}

void FetchedRows::waitForCount() {
  waitUntil(std::numeric_limits<int>::max(),
            [&] { return !running() || (store_ && store_->paged()); });
}

void FetchedRows::waitForEnd() {
  waitUntil(std::numeric_limits<int>::max(), [&] { return !running(); });
}

std::exception_ptr FetchedRows::takeFailure() {
  const std::lock_guard lock(mutex_);
  if (state_ != FetchState::Failed) return nullptr;
  state_ = FetchState::FailureTold;
  checkInvariants();
  return failure_;
}

void FetchedRows::checkInvariants() const {
#ifndef NDEBUG
  // A fetch that ended well has its store; one that failed, its failure.
  const bool failed = state_ == FetchState::Failed || state_ == FetchState::FailureTold;
  assert(failed == (failure_ != nullptr));
  if (state_ == FetchState::Arriving || state_ == FetchState::Complete) assert(store_);
  assert(wishedPages_.size() <= kMostWishedPages);
  if (!keysKnown_) assert(firstKeys_.empty());
  assert(std::is_sorted(firstKeys_.begin(), firstKeys_.end()));
  if (!store_ || !store_->paged()) {
    assert(pageTaken_.empty() && wishedPages_.empty() && nextPageInOrder_ == 0);
    return;
  }
  // One mark per page of the store, and every page that came is marked taken.
  const int pages = store_->pageCount();
  assert(static_cast<int>(pageTaken_.size()) == pages);
  assert(nextPageInOrder_ >= 0 && nextPageInOrder_ <= pages);
  for (int page = 0; page < pages; ++page) {
    if (store_->pagePresent(page)) assert(pageTaken_[page]);
  }
  for (const int page : wishedPages_) assert(page >= 0 && page < pages);
#endif
}

bool FetchedRows::failureUntold() const {
  const std::lock_guard lock(mutex_);
  return state_ == FetchState::Failed;
}

template <typename Done>
void FetchedRows::waitUntil(int rows, Done done, const char* whatBecameOfIt) {
  if (mutex_.heldByThisThread()) {
    throw std::logic_error("a wait for rows made under the rows' lock would never end");
  }
  const auto started = std::chrono::steady_clock::now();
  WaitObserver* observed = nullptr;
  for (;;) {
    {
      std::unique_lock lock(mutex_);
      wakeAtRows_ = std::max(rows, 1);
      const bool finished = changed_.wait_for(lock, kWaitObserverInterval, done);
      wakeAtRows_ = 0;
      if (finished) break;
    }
    // Told without the lock: the windows it repaints read the rows.
    if (WaitObserver* observer = CurrentWaitObserver()) {
      observed = observer;
      observer->waiting(std::chrono::duration_cast<std::chrono::milliseconds>(
          std::chrono::steady_clock::now() - started));
      if (observer->stopRequested()) {
        observer->finished();
        // The rows go on arriving, unless the caller stops them: only this wait for them ends.
        ThrowDatabaseError(StoppedAtYourRequest(QString::fromUtf8(whatBecameOfIt)));
      }
    }
  }
  if (observed) observed->finished();
}

}  // namespace db
