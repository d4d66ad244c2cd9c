#pragma once

#include <cstddef>

#include "ChunkedArray.h"
#include "db/api/CellValue.h"

namespace db {

// The kind of each value of a column, four to a byte: a column of a million numbers spends a
// quarter of a megabyte on knowing which are null.
class PackedKinds {
 public:
  void push_back(CellValue::Kind kind) {
    if (count_ % kPerByte == 0) bytes_.push_back(0);
    set(count_++, kind);
  }
  void set(std::size_t index, CellValue::Kind kind) {
    quint8& byte = bytes_[index / kPerByte];
    const int shift = static_cast<int>(index % kPerByte) * kBits;
    byte = static_cast<quint8>((byte & ~(kMask << shift)) | (static_cast<int>(kind) << shift));
  }
  std::size_t size() const { return count_; }
  CellValue::Kind operator[](std::size_t index) const {
    const int shift = static_cast<int>(index % kPerByte) * kBits;
    return static_cast<CellValue::Kind>((bytes_[index / kPerByte] >> shift) & kMask);
  }
  void clear() {
    bytes_.clear();
    count_ = 0;
  }
  void shrinkToFit() { bytes_.shrinkToFit(); }
  std::size_t memoryBytes() const { return bytes_.memoryBytes(); }

 private:
  static constexpr int kBits = 2;  // four kinds
  static constexpr int kMask = 3;
  static constexpr std::size_t kPerByte = 4;

  ChunkedArray<quint8> bytes_;  // kPerByte kinds to a byte, the first in the low bits
  std::size_t count_ = 0;       // kinds held
};

}  // namespace db
