#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

namespace db {

// Stores the rows of a large result on a thread of its own, batch by batch in the order given,
// while the fetching thread goes on reading the next batch from the engine: decoding and storing
// then run beside the engine's own work, on another core. A result of one batch starts no thread:
// its batch is stored on the fetching thread by finish(). The storing thread keeps large blocks
// ready (ReadyBlocks) for the rows it stores.
class StoringThread {
 public:
  using Batch = std::function<void()>;

  StoringThread() = default;
  // Drops the batches not yet stored and waits for the one being stored.
  ~StoringThread();
  StoringThread(const StoringThread&) = delete;
  StoringThread& operator=(const StoringThread&) = delete;

  // Stores `batch` after every batch given before; waits while several batches already wait.
  // Throws what storing an earlier batch threw, once that is known.
  void add(Batch batch);
  // Stores what is left and waits for it; throws what storing a batch threw.
  void finish();

 private:
  void start();
  void run();
  void storeInline();
  void rethrowFailure();

  // Two threads: the adding one (the fetch's, which calls add() and finish() and ends this) and
  // the storing thread. mutex_ guards waiting_, storing_, ending_ and failure_; started_ and
  // thread_ are the adding thread's alone.
  std::mutex mutex_;
  std::condition_variable changed_;  // a batch was added or stored, or the end came
  // Batches given and not yet taken, in order, at most kMostWaiting: added by the adding thread,
  // taken by the storing thread; the first batch waits here until a second comes, and with no
  // storing thread running they are stored by the adding thread itself (storeInline()).
  std::deque<Batch> waiting_;
  bool storing_ = false;  // the storing thread is storing a batch it took; written by it
  bool ending_ = false;   // set by the destructor: the storing thread ends once it sees it
  // What the first batch that failed threw, set by the storing thread; every later add() and
  // finish() on the adding thread throws it.
  std::exception_ptr failure_;
  bool started_ = false;  // the thread runs, or running it failed and batches are stored here
  std::thread thread_;    // the storing thread, started by the second batch when one can be had
};

}  // namespace db
