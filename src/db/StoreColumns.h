#pragma once

#include <cstddef>

#include "CellValue.h"
#include "ChunkedArray.h"
#include "StoredCell.h"
#include "TextArena.h"

namespace db {

// One column of text values: a 32-bit reference per row into the column's text arena.
class TextStoreColumn {
 public:
  void append(const StoredCell& cell);
  void assign(std::size_t storageRow, const StoredCell& cell);
  CellValue value(std::size_t storageRow) const;
  void clear();
  std::size_t memoryBytes() const;

 private:
  TextArena::Reference store(const StoredCell& cell);

  ChunkedArray<TextArena::Reference> references_;  // TextArena::kNoText for null
  TextArena texts_;
};

// One column of numbers (or dates, held as days): an 8-byte slot and a 1-byte kind per row. A
// value that came as text (a stored value that does not fit the declared type) lives in the
// column's own text arena, its reference in the slot.
class NumberStoreColumn {
 public:
  void append(const StoredCell& cell);
  void assign(std::size_t storageRow, const StoredCell& cell);
  CellValue value(std::size_t storageRow) const;
  void clear();
  std::size_t memoryBytes() const;

 private:
  qint64 slotOf(const StoredCell& cell);

  ChunkedArray<qint64> slots_;  // the integer, the double's bits, or a text reference
  ChunkedArray<CellValue::Kind> kinds_;
  TextArena texts_;
};

}  // namespace db
