#pragma once

#include <cstddef>
#include <unordered_map>

#include "ChunkedArray.h"
#include "PackedKinds.h"
#include "StoredCell.h"
#include "TextArena.h"
#include "db/api/CellValue.h"

namespace db {

// One column of text values. Fetched texts lie back to back in the column's text arena, so a row
// keeps only a one-byte length, and a group of kGroupRows rows one 32-bit reference to where its
// first text starts; a row's text starts where the texts of the rows before it in its group end.
// The rare text of 253 units or more keeps its length aside; a text that does not lie where its
// group expects it (the first of a new arena chunk, one assigned later) keeps its own place aside.
class TextStoreColumn {
 public:
  void append(const StoredCell& cell);
  void assign(std::size_t storageRow, const StoredCell& cell);
  CellValue value(std::size_t storageRow) const;
  std::size_t size() const { return lengths_.size(); }  // values held, one per storage row
  void keepTextsInPlace() { texts_.keepTextsInPlace(); }
  void shrinkToFit();
  void clear();
  std::size_t memoryBytes() const;

 private:
  static constexpr std::size_t kGroupRows = 16;
  static constexpr quint8 kPlacedAside = 253;  // the text is in placedAside_
  static constexpr quint8 kLongText = 254;     // the length is in longLengths_
  static constexpr quint8 kNull = 255;

  // Where a text is when it is not where its group expects it; no text at all when null.
  struct PlacedText {
    bool null = false;
    TextArena::Span span;
  };

  TextArena::Span store(const StoredCell& cell);
  quint32 lengthOf(std::size_t storageRow) const;  // the units its group counts for the row
  TextArena::Reference expectedReference(std::size_t storageRow) const;

  ChunkedArray<quint8> lengths_;                    // the length, or one of the codes above
  ChunkedArray<TextArena::Reference> groupStarts_;  // where each group's first text starts
  bool groupStarted_ = false;                       // the last group has its start
  TextArena::Reference nextInGroup_ = 0;            // where the last group's next text is expected
  std::unordered_map<std::size_t, quint32> longLengths_;     // by storage row
  std::unordered_map<std::size_t, PlacedText> placedAside_;  // by storage row
  TextArena texts_;  // every text of the column, placed aside or not
};

// One column of numbers (or dates, held as days): an 8-byte slot and a 2-bit kind per row, or a
// 4-byte slot while every value is null or an integer that fits in 32 bits, as keys, counts and
// most amounts do. A value that came as text (a stored value that does not fit the declared type)
// lives in the column's own text arena, its reference and length in the slot.
class NumberStoreColumn {
 public:
  void append(const StoredCell& cell);
  void assign(std::size_t storageRow, const StoredCell& cell);
  CellValue value(std::size_t storageRow) const;
  std::size_t size() const { return kinds_.size(); }  // values held, one per storage row
  void keepTextsInPlace() { texts_.keepTextsInPlace(); }
  void shrinkToFit();
  void clear();
  std::size_t memoryBytes() const;

 private:
  qint64 slotOf(const StoredCell& cell);
  // Moves every slot to the 8-byte slots, once a value needs one.
  void widen();

  bool narrow_ = true;                // the slots are in narrowSlots_
  ChunkedArray<qint32> narrowSlots_;  // while narrow: the integers
  ChunkedArray<qint64> slots_;  // the integer, the double's bits, or a text's length and reference
  PackedKinds kinds_;           // each row's kind: null, integer, real or text
  TextArena texts_;             // the values that came as text
};

}  // namespace db
