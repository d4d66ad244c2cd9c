/*
 * Hands out owned blocks of memory, from malloc below kLargeBlockBytes and from an aligned mapping
 * of their own from that size up. The constructor makes the choice once and records it in mapped_,
 * which later decides how the block is measured, shrunk and freed. Moving passes the memory on and
 * leaves the source empty, so its destructor frees nothing.
 */
#include "LargeBlocks.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <new>
#include <utility>

namespace db {
namespace {

std::size_t PageRounded(std::size_t bytes) {
  static const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  return (bytes + page - 1) / page * page;
}

// Maps a huge page more than asked and gives back the ends, so that the block starts on a huge
// page boundary.
void* MapAlignedBlock(std::size_t bytes) {
  const std::size_t kept = PageRounded(bytes);
  const std::size_t mapped = kept + kLargeBlockBytes;
  void* start = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (start == MAP_FAILED) throw std::bad_alloc();
  const auto address = reinterpret_cast<std::uintptr_t>(start);
  // Example: a mapping that starts at 5 MiB is aligned up to 6 MiB, so 1 MiB goes back in front
  // and 1 MiB behind.
  const std::uintptr_t aligned = (address + kLargeBlockBytes - 1) & ~(kLargeBlockBytes - 1);
  if (aligned > address) munmap(start, aligned - address);
  const std::size_t tail = address + mapped - (aligned + kept);
  if (tail > 0) munmap(reinterpret_cast<void*>(aligned + kept), tail);
  return reinterpret_cast<void*>(aligned);
}

}  // namespace

Block::Block(std::size_t bytes) : bytes_(bytes), mapped_(bytes >= kLargeBlockBytes) {
  if (mapped_) {
    data_ = MapAlignedBlock(bytes);
    // Only a hint: without huge pages the block still works, page by page.
    madvise(data_, PageRounded(bytes), MADV_HUGEPAGE);
  } else {
    // malloc(0) may return null, which the next line would take for a lack of memory.
    data_ = std::malloc(bytes == 0 ? 1 : bytes);
    if (!data_) throw std::bad_alloc();
  }
}

Block::Block(Block&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      bytes_(std::exchange(other.bytes_, 0)),
      mapped_(std::exchange(other.mapped_, false)) {}

Block& Block::operator=(Block&& other) noexcept {
  if (this != &other) {
    release();
    data_ = std::exchange(other.data_, nullptr);
    bytes_ = std::exchange(other.bytes_, 0);
    mapped_ = std::exchange(other.mapped_, false);
  }
  return *this;
}

Block::~Block() {
  release();
}

std::size_t Block::heldBytes() const {
  return mapped_ ? PageRounded(bytes_) : bytes_;
}

void Block::release() {
  if (!data_) return;
  if (mapped_) {
    munmap(data_, PageRounded(bytes_));
  } else {
    std::free(data_);
  }
  data_ = nullptr;
  bytes_ = 0;
}

void Block::shrink(std::size_t bytes) {
  if (!data_ || bytes >= bytes_) return;
  // Goes by mapped_, not by size: a mapped block shrunk below kLargeBlockBytes must still be
  // unmapped, not passed to free.
  if (mapped_) {
    const std::size_t kept = PageRounded(bytes);
    const std::size_t held = PageRounded(bytes_);
    if (kept < held) munmap(static_cast<char*>(data_) + kept, held - kept);
    // Nothing is mapped any more, so release() must not unmap this address again.
    if (kept == 0) data_ = nullptr;
  } else {
    void* moved = std::realloc(data_, bytes == 0 ? 1 : bytes);
    // When realloc fails the old block is still valid and stays in use.
    if (moved) data_ = moved;
  }
  bytes_ = bytes;
}

}  // namespace db
