#pragma once

#include <cstddef>
#include <memory>

namespace db {

// Memory for the big arrays of a fetched result. Fresh memory costs a page fault for every 4 KiB
// first touched, which took about a tenth of opening a large table on virtual machines; a block
// of kLargeBlockBytes or more is asked for as transparent huge pages, which fault once per 2 MiB.
// Smaller blocks come from the ordinary heap.
constexpr std::size_t kLargeBlockBytes = std::size_t{1} << 21;

// Throws std::bad_alloc when there is no memory.
void* AllocateBlock(std::size_t bytes);
// `bytes` as given to AllocateBlock.
void FreeBlock(void* block, std::size_t bytes);

template <typename T>
struct BlockAllocator {
  using value_type = T;

  BlockAllocator() = default;
  template <typename U>
  BlockAllocator(const BlockAllocator<U>&) {}

  T* allocate(std::size_t count) { return static_cast<T*>(AllocateBlock(count * sizeof(T))); }
  void deallocate(T* block, std::size_t count) { FreeBlock(block, count * sizeof(T)); }

  template <typename U>
  bool operator==(const BlockAllocator<U>&) const {
    return true;
  }
};

// An array of `count` T from AllocateBlock, left uninitialised.
template <typename T>
class BlockArray {
 public:
  BlockArray() = default;
  explicit BlockArray(std::size_t count)
      : units_(static_cast<T*>(AllocateBlock(count * sizeof(T))), Freer{count * sizeof(T)}) {}

  T* get() const { return units_.get(); }

 private:
  struct Freer {
    std::size_t bytes = 0;
    void operator()(T* block) const { FreeBlock(block, bytes); }
  };
  std::unique_ptr<T[], Freer> units_;
};

}  // namespace db
