#pragma once

#include <bit>
#include <cstddef>
#include <vector>

#include "LargeBlocks.h"

namespace db {

// A growable array that never moves what it holds once a chunk is full: growing a column of a
// million rows copies nothing and leaves at most one chunk partly unused. The first chunk grows
// by doubling so that a result of a few rows stays small. A chunk is one large block (see
// LargeBlocks.h).
template <typename T>
class ChunkedArray {
  static_assert(std::has_single_bit(sizeof(T)), "elements of a power-of-two size");

 public:
  static constexpr int kChunkShift =
      std::countr_zero(kLargeBlockBytes) - std::countr_zero(sizeof(T));
  static constexpr std::size_t kChunkSize = std::size_t{1} << kChunkShift;  // elements per chunk

  void push_back(T value) {
    if (chunks_.empty() || chunks_.back().size() == kChunkSize) startChunk();
    chunks_.back().push_back(value);
    ++size_;
  }

  T& operator[](std::size_t index) { return chunks_[index >> kChunkShift][index & kIndexMask]; }
  const T& operator[](std::size_t index) const {
    return chunks_[index >> kChunkShift][index & kIndexMask];
  }

  std::size_t size() const { return size_; }

  void clear() {
    chunks_.clear();
    size_ = 0;
  }

  // Gives back the unused end of the last chunk, once a result is complete.
  void shrinkToFit() {
    if (!chunks_.empty()) chunks_.back().shrink_to_fit();
    chunks_.shrink_to_fit();
  }

  // Bytes allocated, counting unused capacity.
  std::size_t memoryBytes() const {
    std::size_t bytes = chunks_.capacity() * sizeof(Chunk);
    for (const Chunk& chunk : chunks_) bytes += chunk.capacity() * sizeof(T);
    return bytes;
  }

 private:
  using Chunk = std::vector<T, BlockAllocator<T>>;
  static constexpr std::size_t kIndexMask = kChunkSize - 1;

  void startChunk() {
    chunks_.emplace_back();
    if (chunks_.size() > 1) chunks_.back().reserve(kChunkSize);  // allocated once, filled densely
  }

  std::vector<Chunk> chunks_;  // every chunk but the last holds exactly kChunkSize
  std::size_t size_ = 0;       // elements held
};

}  // namespace db
