#include "FetchedRows.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <stdexcept>
#include <system_error>

#include "DatabaseError.h"
#include "FetchStop.h"
#include "WaitObserver.h"

namespace db {
namespace {

std::atomic<bool> threadsUnavailable{false};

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
  waitUntil(firstRows, [&] {
    if (!running()) return true;
    if (state_ == FetchState::Describing) return false;
    const int stored = store_->rowCount();
    return stored >= firstRows || (stored > 0 && std::chrono::steady_clock::now() >= budgetEnd);
  });
  std::unique_lock lock(mutex_);
  if (state_ == FetchState::Failed && (!store_ || store_->rowCount() == 0)) {
    const std::exception_ptr failure = failure_;
    lock.unlock();
    if (thread_.joinable()) thread_.join();
    std::rethrow_exception(failure);
  }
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
  }
  changed_.notify_all();
}

int FetchedRows::storedRows() const {
  const std::lock_guard lock(mutex_);
  return store_ ? store_->rowCount() : 0;
}

bool FetchedRows::arriving() const {
  const std::lock_guard lock(mutex_);
  return running();
}

void FetchedRows::waitForRows(int rows) {
  waitUntil(rows, [&] { return !running() || (store_ && store_->rowCount() >= rows); });
}

void FetchedRows::waitForEnd() {
  waitUntil(std::numeric_limits<int>::max(), [&] { return !running(); });
}

std::exception_ptr FetchedRows::takeFailure() {
  const std::lock_guard lock(mutex_);
  if (state_ != FetchState::Failed) return nullptr;
  state_ = FetchState::FailureTold;
  return failure_;
}

bool FetchedRows::failureUntold() const {
  const std::lock_guard lock(mutex_);
  return state_ == FetchState::Failed;
}

template <typename Done>
void FetchedRows::waitUntil(int rows, Done done) {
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
        // The rows go on arriving: only this wait for them ends.
        ThrowDatabaseError(StoppedAtYourRequest(
            QStringLiteral("the rows that have come are shown, and more keep coming")));
      }
    }
  }
  if (observed) observed->finished();
}

}  // namespace db
