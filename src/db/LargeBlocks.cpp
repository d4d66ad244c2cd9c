#include "LargeBlocks.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <new>

namespace db {
namespace {

std::size_t RoundedToLargeBlocks(std::size_t bytes) {
  return (bytes + kLargeBlockBytes - 1) / kLargeBlockBytes * kLargeBlockBytes;
}

// Maps one block more than asked and gives back the ends, so that the block starts on a huge
// page boundary.
void* MapAlignedBlock(std::size_t bytes) {
  const std::size_t mapped = bytes + kLargeBlockBytes;
  void* start = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (start == MAP_FAILED) throw std::bad_alloc();
  const auto address = reinterpret_cast<std::uintptr_t>(start);
  const std::uintptr_t aligned = (address + kLargeBlockBytes - 1) & ~(kLargeBlockBytes - 1);
  if (aligned > address) munmap(start, aligned - address);
  const std::size_t tail = address + mapped - (aligned + bytes);
  if (tail > 0) munmap(reinterpret_cast<void*>(aligned + bytes), tail);
  return reinterpret_cast<void*>(aligned);
}

}  // namespace

void* AllocateBlock(std::size_t bytes) {
  if (bytes < kLargeBlockBytes) {
    void* block = std::malloc(bytes == 0 ? 1 : bytes);
    if (!block) throw std::bad_alloc();
    return block;
  }
  const std::size_t rounded = RoundedToLargeBlocks(bytes);
  void* block = MapAlignedBlock(rounded);
  // Only a hint: without huge pages the block still works, page by page.
  madvise(block, rounded, MADV_HUGEPAGE);
  return block;
}

void FreeBlock(void* block, std::size_t bytes) {
  if (!block) return;
  if (bytes < kLargeBlockBytes) {
    std::free(block);
    return;
  }
  munmap(block, RoundedToLargeBlocks(bytes));
}

}  // namespace db
