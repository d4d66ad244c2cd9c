/*
 * Queues batches on the adding thread and normally runs them in order on a second one, both
 * waiting on one condition variable. The first batch only waits in the queue; the second starts
 * the thread, and finish() runs a lone batch itself. A batch that throws on the storing thread
 * leaves its exception for the adding thread to rethrow.
 */
#include "StoringThread.h"

#include <system_error>
#include <utility>

#include "db/FetchTuning.h"
#include "db/store/ReadyBlocks.h"

namespace db {

StoringThread::~StoringThread() {
  {
    const std::lock_guard lock(mutex_);
    ending_ = true;
    waiting_.clear();
  }
  changed_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void StoringThread::add(Batch batch) {
  std::unique_lock lock(mutex_);
  rethrowFailure();
  if (!started_ && !waiting_.empty()) {
    lock.unlock();
    // Called unlocked, because start() may run the waiting batch right here, and a new thread
    // needs the mutex.
    start();
    lock.lock();
  }
  if (started_ && !thread_.joinable()) {  // no thread could be had: store here, in order
    lock.unlock();
    batch();
    return;
  }
  changed_.wait(lock, [this] { return failure_ || waiting_.size() < kMostWaiting; });
  rethrowFailure();
  waiting_.push_back(std::move(batch));
  lock.unlock();
  changed_.notify_all();
}

void StoringThread::finish() {
  if (!started_) {
    storeInline();
    return;
  }
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return failure_ || (waiting_.empty() && !storing_); });
  rethrowFailure();
}

void StoringThread::start() {
  started_ = true;
  try {
    thread_ = std::thread(&StoringThread::run, this);
  } catch (const std::system_error&) {
    storeInline();  // the batch waiting first, before the one being added
  }
}

void StoringThread::storeInline() {
  // The queue is emptied first, so that a batch that throws is not run again by a later call.
  std::deque<Batch> batches = std::exchange(waiting_, {});
  for (Batch& batch : batches) batch();
}

void StoringThread::run() {
  const ReadyBlocks readyBlocks;
  std::unique_lock lock(mutex_);
  while (true) {
    changed_.wait(lock, [this] { return ending_ || !waiting_.empty(); });
    if (waiting_.empty()) return;
    Batch batch = std::move(waiting_.front());
    waiting_.pop_front();
    // Set before the lock is released: otherwise finish() could see an empty queue and return
    // while this batch is still being stored.
    storing_ = true;
    lock.unlock();
    changed_.notify_all();
    std::exception_ptr failure;
    try {
      batch();
    } catch (...) {
      failure = std::current_exception();
    }
    lock.lock();
    storing_ = false;
    if (failure) {
      failure_ = failure;
      waiting_.clear();  // what follows a batch that was not stored cannot be stored either
    }
    changed_.notify_all();
  }
}

void StoringThread::rethrowFailure() {
  if (failure_) std::rethrow_exception(failure_);
}

}  // namespace db
