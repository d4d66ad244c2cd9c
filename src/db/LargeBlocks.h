#pragma once

#include <cstddef>

namespace db {

// Memory for the big arrays of a fetched result. Fresh memory costs a page fault for every 4 KiB
// first touched, which took about a tenth of opening a large table on virtual machines; a block
// of kLargeBlockBytes or more is mapped on its own and asked for as transparent huge pages, which
// fault once per 2 MiB. Smaller blocks come from the ordinary heap.
constexpr std::size_t kLargeBlockBytes = std::size_t{1} << 21;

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

  // Gives back what lies beyond the first `bytes`. A mapped block gives back its tail pages and
  // stays where it is; a heap block may move.
  void shrink(std::size_t bytes);

 private:
  void release();

  void* data_ = nullptr;
  std::size_t bytes_ = 0;  // usable
  bool mapped_ = false;    // mapped on its own rather than taken from the heap
};

}  // namespace db
