#pragma once

#include <cstddef>
#include <unordered_map>

#include "CellValue.h"
#include "ChunkedArray.h"
#include "PackedKinds.h"
#include "StoredCell.h"
#include "TextArena.h"

namespace db {

// One column of text values: per row a 32-bit reference into the column's text arena and a
// one-byte length; the rare text of 254 units or more keeps its length aside.
class TextStoreColumn {
 public:
  void append(const StoredCell& cell);
  void assign(std::size_t storageRow, const StoredCell& cell);
  CellValue value(std::size_t storageRow) const;
  void shrinkToFit();
  void clear();
  std::size_t memoryBytes() const;

 private:
  static constexpr quint8 kLongText = 254;  // the length is in longLengths_
  static constexpr quint8 kNull = 255;

  TextArena::Span store(const StoredCell& cell);
  quint8 lengthCode(std::size_t storageRow, const StoredCell& cell, const TextArena::Span& span);

  ChunkedArray<TextArena::Reference> references_;
  ChunkedArray<quint8> lengths_;                          // the length, kLongText or kNull
  std::unordered_map<std::size_t, quint32> longLengths_;  // by storage row
  TextArena texts_;
};

// One column of numbers (or dates, held as days): an 8-byte slot and a 2-bit kind per row. A
// value that came as text (a stored value that does not fit the declared type) lives in the
// column's own text arena, its reference and length in the slot.
class NumberStoreColumn {
 public:
  void append(const StoredCell& cell);
  void assign(std::size_t storageRow, const StoredCell& cell);
  CellValue value(std::size_t storageRow) const;
  void shrinkToFit();
  void clear();
  std::size_t memoryBytes() const;

 private:
  qint64 slotOf(const StoredCell& cell);

  ChunkedArray<qint64> slots_;  // the integer, the double's bits, or a text's length and reference
  PackedKinds kinds_;
  TextArena texts_;
};

}  // namespace db
