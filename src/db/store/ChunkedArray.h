#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <type_traits>
#include <vector>

#include "LargeBlocks.h"
#include "ReadyBlocks.h"

namespace db {

// A growable array that never moves what it holds once a chunk is full: growing a column of a
// million rows copies nothing and leaves at most one chunk partly unused. A chunk is one large
// block (see LargeBlocks.h); the first grows by doubling so that a result of a few rows stays
// small, and the last gives back its unused end in place once a result is complete.
template <typename T>
class ChunkedArray {
  static_assert(std::is_trivially_copyable_v<T>, "elements copied as bytes");
  static_assert(std::has_single_bit(sizeof(T)), "elements of a power-of-two size");

 public:
  static constexpr int kChunkShift =
      std::countr_zero(kLargeBlockBytes) - std::countr_zero(sizeof(T));
  static constexpr std::size_t kChunkSize = std::size_t{1} << kChunkShift;  // elements per chunk

  void push_back(T value) {
    if (chunks_.empty() || chunks_.back().size == chunks_.back().capacity()) grow();
    Chunk& last = chunks_.back();
    last.data()[last.size++] = value;
    ++size_;
  }

  T& operator[](std::size_t index) {
    return chunks_[index >> kChunkShift].data()[index & kIndexMask];
  }
  const T& operator[](std::size_t index) const {
    return chunks_[index >> kChunkShift].data()[index & kIndexMask];
  }

  std::size_t size() const { return size_; }

  void clear() {
    chunks_.clear();
    size_ = 0;
  }

  // Gives back the unused end of the last chunk, once a result is complete.
  void shrinkToFit() {
    if (!chunks_.empty()) chunks_.back().block.shrink(chunks_.back().size * sizeof(T));
    chunks_.shrink_to_fit();
  }

  // Bytes allocated, counting unused capacity.
  std::size_t memoryBytes() const {
    std::size_t bytes = chunks_.capacity() * sizeof(Chunk);
    for (const Chunk& chunk : chunks_) bytes += chunk.block.heldBytes();
    return bytes;
  }

 private:
  static constexpr std::size_t kIndexMask = kChunkSize - 1;
  static constexpr std::size_t kFirstChunkSize = 16;

  struct Chunk {
    Block block;           // room for capacity() elements
    std::size_t size = 0;  // elements written, from the start

    T* data() const { return static_cast<T*>(block.data()); }
    std::size_t capacity() const { return block.bytes() / sizeof(T); }
  };

  // The last chunk grows by doubling until it is a whole chunk; then a new one begins.
  void grow() {
    if (chunks_.empty()) {
      chunks_.push_back(Chunk{Block(kFirstChunkSize * sizeof(T)), 0});
      return;
    }
    Chunk& last = chunks_.back();
    if (last.size < kChunkSize) {
      const std::size_t capacity =
          std::min(kChunkSize,
                   std::max(kFirstChunkSize, GrownBlockBytes(last.size * sizeof(T)) / sizeof(T)));
      last.block.grow(capacity * sizeof(T));
      return;
    }
    chunks_.push_back(Chunk{ReadyBlocks::NewBlock(kChunkSize * sizeof(T)), 0});
  }

  std::vector<Chunk> chunks_;  // every chunk but the last holds exactly kChunkSize
  std::size_t size_ = 0;       // elements held
};

}  // namespace db
