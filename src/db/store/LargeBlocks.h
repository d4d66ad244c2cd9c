#pragma once

#include <cstddef>

namespace db {

// Memory for the big arrays of a fetched result. Fresh memory costs a page fault for every 4 KiB
// first touched, which took about a tenth of opening a large table on virtual machines; a block
// of kLargeBlockBytes or more is mapped on its own and asked for as transparent huge pages, which
// fault once per 2 MiB. Smaller blocks come from the ordinary heap until they grow.
constexpr std::size_t kLargeBlockBytes = std::size_t{1} << 21;

// The bytes a block of `bytes` grows to next: twice as many while it is on the heap, then
// kGrowthStepBytes more at a time, which a mapped block takes without copying.
std::size_t GrownBlockBytes(std::size_t bytes);

// One block of uninitialised memory, owned. Throws std::bad_alloc when there is no memory.
class Block {
 public:
  Block() = default;
  explicit Block(std::size_t bytes);
  Block(Block&& other) noexcept;
  Block& operator=(Block&& other) noexcept;
  ~Block();

  void* data() const { return data_; }
  std::size_t bytes() const { return bytes_; }
  // What the block takes from the system: a mapped block whole pages.
  std::size_t heldBytes() const;

  // Makes the first `bytes` usable, keeping what the block holds; the block may move. A growing
  // block leaves the heap for address space of its own, kLargeBlockBytes at least, so that
  // growing again copies nothing and touches no page twice, and giving it back returns it to the
  // system at once instead of leaving it in the heap. The pages a mapped block grows by are
  // faulted in with one call rather than one fault each.
  void grow(std::size_t bytes);

  // Gives back what lies beyond the first `bytes`. A mapped block gives back its tail pages and
  // stays where it is; a heap block may move.
  void shrink(std::size_t bytes);
  bool mapped() const { return mapped_ > 0; }

 private:
  void release();

  void* data_ = nullptr;
  std::size_t bytes_ = 0;   // usable
  std::size_t mapped_ = 0;  // bytes of address space mapped for the block; 0 when on the heap
};

}  // namespace db
