#include "ReadyBlocks.h"

#include <unistd.h>

#include <new>
#include <system_error>

#include "db/FetchTuning.h"

namespace db {
namespace {

thread_local ReadyBlocks* inScope = nullptr;

// Writes one byte into each page, which has the kernel map and zero all of them now.
void Touch(Block& block) {
  static const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  auto* bytes = static_cast<volatile char*>(block.data());
  for (std::size_t offset = 0; offset < block.bytes(); offset += page) bytes[offset] = 0;
}

}  // namespace

ReadyBlocks::ReadyBlocks() : enclosing_(inScope) {
  inScope = this;
}

ReadyBlocks::~ReadyBlocks() {
  inScope = enclosing_;
  {
    const std::lock_guard lock(mutex_);
    ending_ = true;
  }
  wanted_.notify_one();
  if (helper_.joinable()) helper_.join();
}

Block ReadyBlocks::NewBlock(std::size_t bytes) {
  if (bytes == kLargeBlockBytes && inScope) return inScope->take();
  return Block(bytes);
}

Block ReadyBlocks::take() {
  if (!helperTried_) {
    helperTried_ = true;
    try {
      helper_ = std::thread(&ReadyBlocks::makeBlocks, this);
    } catch (const std::system_error&) {
      // Without a helper every block is made fresh here, as without a ReadyBlocks in scope.
    }
  }
  std::unique_lock lock(mutex_);
  if (ready_.empty()) {
    lock.unlock();
    return Block(kLargeBlockBytes);
  }
  Block block = std::move(ready_.front());
  ready_.pop_front();
  lock.unlock();
  wanted_.notify_one();
  return block;
}

void ReadyBlocks::makeBlocks() {
  std::unique_lock lock(mutex_);
  while (true) {
    wanted_.wait(lock, [this] { return ending_ || ready_.size() < kReadyAhead; });
    if (ending_) return;
    lock.unlock();
    Block block;
    try {
      block = Block(kLargeBlockBytes);
    } catch (const std::bad_alloc&) {
      return;  // the fetch meets the shortage itself, on its own thread
    }
    Touch(block);
    lock.lock();
    ready_.push_back(std::move(block));
  }
}

}  // namespace db
