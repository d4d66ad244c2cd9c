#include "LargeBlocks.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

namespace db {
namespace {

// A heap block that grows past this many bytes moves to address space of its own.
constexpr std::size_t kMappedFromBytes = std::size_t{64} << 10;

// A mapped block grows by this much at a time: what it has not used yet when the result is
// complete, it held only while the result was read.
constexpr std::size_t kGrowthStepBytes = std::size_t{32} << 10;

std::size_t PageRounded(std::size_t bytes) {
  static const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  return (bytes + page - 1) / page * page;
}

void* MapPages(std::size_t bytes) {
  void* start = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (start == MAP_FAILED) throw std::bad_alloc();
  return start;
}

// Maps a huge page more than asked and gives back the ends, so that the block starts on a huge
// page boundary.
void* MapAlignedBlock(std::size_t bytes) {
  const std::size_t kept = PageRounded(bytes);
  const std::size_t mapped = kept + kLargeBlockBytes;
  void* start = MapPages(mapped);
  const auto address = reinterpret_cast<std::uintptr_t>(start);
  const std::uintptr_t aligned = (address + kLargeBlockBytes - 1) & ~(kLargeBlockBytes - 1);
  if (aligned > address) munmap(start, aligned - address);
  const std::size_t tail = address + mapped - (aligned + kept);
  if (tail > 0) munmap(reinterpret_cast<void*>(aligned + kept), tail);
  return reinterpret_cast<void*>(aligned);
}

// Faults in the pages from `from` to `to` at once. Only a hint: a kernel without it faults them
// one by one when they are written.
void Prefault(void* start, std::size_t from, std::size_t to) {
  from = PageRounded(from);
  to = PageRounded(to);
  if (to > from) madvise(static_cast<char*>(start) + from, to - from, MADV_POPULATE_WRITE);
}

}  // namespace

std::size_t GrownBlockBytes(std::size_t bytes) {
  return bytes < kMappedFromBytes ? bytes * 2 : bytes + kGrowthStepBytes;
}

Block::Block(std::size_t bytes) : bytes_(bytes) {
  if (bytes >= kLargeBlockBytes) {
    data_ = MapAlignedBlock(bytes);
    mapped_ = PageRounded(bytes);
    // Only a hint: without huge pages the block still works, page by page.
    madvise(data_, mapped_, MADV_HUGEPAGE);
  } else {
    data_ = std::malloc(bytes == 0 ? 1 : bytes);
    if (!data_) throw std::bad_alloc();
  }
}

Block::Block(Block&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      bytes_(std::exchange(other.bytes_, 0)),
      mapped_(std::exchange(other.mapped_, 0)) {}

Block& Block::operator=(Block&& other) noexcept {
  if (this != &other) {
    release();
    data_ = std::exchange(other.data_, nullptr);
    bytes_ = std::exchange(other.bytes_, 0);
    mapped_ = std::exchange(other.mapped_, 0);
  }
  return *this;
}

Block::~Block() {
  release();
}

std::size_t Block::heldBytes() const {
  return mapped_ > 0 ? PageRounded(bytes_) : bytes_;
}

void Block::release() {
  if (!data_) return;
  if (mapped_ > 0) {
    munmap(data_, mapped_);
  } else {
    std::free(data_);
  }
  data_ = nullptr;
  bytes_ = 0;
  mapped_ = 0;
}

void Block::grow(std::size_t bytes) {
  if (bytes <= bytes_ && data_) return;
  if (mapped_ == 0 && bytes < kMappedFromBytes) {
    void* moved = std::realloc(data_, bytes == 0 ? 1 : bytes);
    if (!moved) throw std::bad_alloc();
    data_ = moved;
  } else if (mapped_ == 0) {
    // Pages of the new space not yet written take no memory.
    const std::size_t reserved = std::max(kLargeBlockBytes, PageRounded(bytes));
    void* mapped = MapPages(reserved);
    if (data_) std::memcpy(mapped, data_, bytes_);
    std::free(data_);
    data_ = mapped;
    mapped_ = reserved;
  } else if (bytes > mapped_) {
    // The kernel moves the pages themselves: nothing is copied.
    void* moved = mremap(data_, mapped_, PageRounded(bytes), MREMAP_MAYMOVE);
    if (moved == MAP_FAILED) throw std::bad_alloc();
    data_ = moved;
    mapped_ = PageRounded(bytes);
  }
  if (mapped_ > 0) Prefault(data_, bytes_, bytes);
  bytes_ = bytes;
}

void Block::shrink(std::size_t bytes) {
  if (!data_ || bytes >= bytes_) return;
  if (mapped_ > 0) {
    const std::size_t kept = PageRounded(bytes);
    if (kept < mapped_) munmap(static_cast<char*>(data_) + kept, mapped_ - kept);
    mapped_ = kept;
    if (kept == 0) data_ = nullptr;
  } else {
    void* moved = std::realloc(data_, bytes == 0 ? 1 : bytes);
    if (moved) data_ = moved;
  }
  bytes_ = bytes;
}

}  // namespace db
