#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <thread>

#include "LargeBlocks.h"

namespace db {

// The kernel zeroes fresh memory on its first touch, which took about a third of opening a large
// table on virtual machines. While one is in scope, a helper thread maps and touches the large
// blocks that the rows fetched on this thread will ask for next, so that the zeroing runs beside
// the fetch on another core. The helper starts only when the first large block is asked for, so a
// small result costs nothing; blocks it made that were not taken are given back at the end.
class ReadyBlocks {
 public:
  ReadyBlocks();
  ~ReadyBlocks();
  ReadyBlocks(const ReadyBlocks&) = delete;
  ReadyBlocks& operator=(const ReadyBlocks&) = delete;

  // A block of `bytes`: one made ready by the helper of the ReadyBlocks in scope on this thread
  // when it is a large block and one is ready, otherwise a fresh one. Never waits for the helper.
  static Block NewBlock(std::size_t bytes);

 private:
  Block take();
  void makeBlocks();

  // Two threads: the one this is in scope on (the storing or fetching thread, which takes blocks)
  // and the helper. mutex_ guards ready_ and ending_; the other fields are the first thread's.
  ReadyBlocks* enclosing_;  // the one in scope before this, restored at the end
  std::mutex mutex_;
  std::condition_variable wanted_;  // a block was taken, or the end came
  // Touched blocks, oldest first, at most kReadyAhead: added by the helper, taken by take();
  // those left are given back when this ends, after the helper.
  std::deque<Block> ready_;
  bool ending_ = false;       // set by the destructor: the helper makes no more blocks
  bool helperTried_ = false;  // take() has tried to start the helper
  std::thread helper_;        // started by the first take()
};

}  // namespace db
