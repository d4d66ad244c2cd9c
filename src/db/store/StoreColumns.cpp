/*
 * Two column stores turn each StoredCell into compact arrays and rebuild a CellValue from them on
 * demand. The text column writes a text to its arena first, then compares where it landed with
 * where the row's group expects it, so that reading can add up the lengths before the row. The
 * number column turns a cell into a 64-bit slot, keeps slots in 32 bits until one does not fit,
 * and lets the row's kind decide how the bits are read back. Assigning and reading take storage
 * rows that were already appended.
 */
#include "StoreColumns.h"

#include <bit>
#include <limits>

namespace db {
namespace {

TextArena::Span StoreText(TextArena& texts, const StoredCell& cell) {
  return cell.utf8.isEmpty() ? texts.append(cell.utf16) : texts.appendUtf8(cell.utf8);
}

// A real or a text is refused whatever its bits are, so even the real 0.0, whose slot is 0, widens
// the column.
bool FitsNarrowSlot(CellValue::Kind kind, qint64 slot) {
  return kind == CellValue::Kind::Null ||
         (kind == CellValue::Kind::Integer && slot >= std::numeric_limits<qint32>::min() &&
          slot <= std::numeric_limits<qint32>::max());
}

}  // namespace

TextArena::Span TextStoreColumn::store(const StoredCell& cell) {
  if (cell.kind == CellValue::Kind::Null) return {};
  return StoreText(texts_, cell);
}

// Null rows and rows placed aside on append count 0 units. A row assigned later keeps its old
// code, so it still counts its old length.
quint32 TextStoreColumn::lengthOf(std::size_t storageRow) const {
  const quint8 code = lengths_[storageRow];
  if (code < kPlacedAside) return code;
  return code == kLongText ? longLengths_.at(storageRow) : 0;
}

// With lengths 5, null and 7 in rows 16 to 18, row 19 starts at its group's start + 12. At most 15
// lengths are added.
TextArena::Reference TextStoreColumn::expectedReference(std::size_t storageRow) const {
  const std::size_t first = storageRow - storageRow % kGroupRows;
  TextArena::Reference reference = groupStarts_[storageRow / kGroupRows];
  for (std::size_t row = first; row < storageRow; ++row) reference += lengthOf(row);
  return reference;
}

void TextStoreColumn::append(const StoredCell& cell) {
  const std::size_t row = lengths_.size();
  if (row % kGroupRows == 0) {
    // The 0 holds the place until the group's first text that is not empty; a group without one
    // never has its start read.
    groupStarts_.push_back(0);
    groupStarted_ = false;
  }
  const TextArena::Span span = store(cell);
  if (cell.kind == CellValue::Kind::Null) {
    lengths_.push_back(kNull);
    return;
  }
  if (span.length > 0 && !groupStarted_) {
    groupStarts_[row / kGroupRows] = span.reference;
    groupStarted_ = true;
    nextInGroup_ = span.reference;
  } else if (span.length > 0 && span.reference != nextInGroup_) {
    // The row counts 0 units, so nextInGroup_ stays as it was and the group's next text is tested
    // against the same place.
    placedAside_[row] = PlacedText{false, span};
    lengths_.push_back(kPlacedAside);
    return;
  }
  nextInGroup_ += span.length;
  // 252 is the longest length the byte can hold, as the codes start at 253: a text of 300 units
  // stores kLongText here and 300 in longLengths_.
  if (span.length >= kPlacedAside) longLengths_[row] = span.length;
  lengths_.push_back(span.length >= kPlacedAside ? kLongText : static_cast<quint8>(span.length));
}

// The old text stays in the arena, where the rows after it in its group still count it.
void TextStoreColumn::assign(std::size_t storageRow, const StoredCell& cell) {
  const TextArena::Span span = store(cell);
  // The entry overrides the row's length code, which must stay unchanged or the later rows of the
  // group would be read from the wrong place.
  placedAside_[storageRow] = PlacedText{cell.kind == CellValue::Kind::Null, span};
}

CellValue TextStoreColumn::value(std::size_t storageRow) const {
  CellValue value;
  // This comes before the length code is looked at, because an assigned row still carries its old
  // one: a null row given a text later still says kNull.
  if (!placedAside_.empty()) {
    if (const auto placed = placedAside_.find(storageRow); placed != placedAside_.end()) {
      if (placed->second.null) return value;
      value.kind = CellValue::Kind::Text;
      value.text = texts_.text(placed->second.span.reference, placed->second.span.length);
      return value;
    }
  }
  if (lengths_[storageRow] == kNull) return value;
  value.kind = CellValue::Kind::Text;
  const quint32 length = lengthOf(storageRow);
  // An empty text has no place in the arena, and its group may have no start, so no reference is
  // worked out for it. It still reads back as text, not as null.
  value.text = texts_.text(length == 0 ? 0 : expectedReference(storageRow), length);
  return value;
}

void TextStoreColumn::shrinkToFit() {
  lengths_.shrinkToFit();
  groupStarts_.shrinkToFit();
  texts_.shrinkToFit();
}

void TextStoreColumn::clear() {
  lengths_.clear();
  groupStarts_.clear();
  // nextInGroup_ needs no reset, since it is set anew when a group gets its start.
  groupStarted_ = false;
  longLengths_.clear();
  placedAside_.clear();
  texts_.clear();
}

std::size_t TextStoreColumn::memoryBytes() const {
  // An estimate of a map entry's overhead, as the key and two pointers; the maps do not report
  // their real size.
  constexpr std::size_t kMapNodeBytes = sizeof(std::size_t) + 2 * sizeof(void*);
  return lengths_.memoryBytes() + groupStarts_.memoryBytes() + texts_.memoryBytes() +
         longLengths_.size() * (kMapNodeBytes + sizeof(quint32)) +
         placedAside_.size() * (kMapNodeBytes + sizeof(PlacedText));
}

qint64 NumberStoreColumn::slotOf(const StoredCell& cell) {
  switch (cell.kind) {
    case CellValue::Kind::Null:
      return 0;
    case CellValue::Kind::Integer:
      return cell.integer;
    case CellValue::Kind::Real:
      return std::bit_cast<qint64>(cell.real);
    case CellValue::Kind::Text: {
      const TextArena::Span span = StoreText(texts_, cell);
      // The length goes in the high half: 3 units at reference 0x00100005 give 0x0000000300100005.
      return static_cast<qint64>((quint64{span.length} << 32) | span.reference);
    }
  }
  return 0;
}

// Rows keep their index and integers their sign. The column then stays wide until clear(), even if
// the value that needed it is overwritten.
void NumberStoreColumn::widen() {
  for (std::size_t row = 0; row < narrowSlots_.size(); ++row) slots_.push_back(narrowSlots_[row]);
  narrowSlots_.clear();
  narrow_ = false;
}

void NumberStoreColumn::append(const StoredCell& cell) {
  const qint64 slot = slotOf(cell);
  // Widening must come before the new slot is pushed, so that the slot's index matches the row's
  // index in kinds_.
  if (narrow_ && !FitsNarrowSlot(cell.kind, slot)) widen();
  if (narrow_) {
    narrowSlots_.push_back(static_cast<qint32>(slot));
  } else {
    slots_.push_back(slot);
  }
  kinds_.push_back(cell.kind);
}

void NumberStoreColumn::assign(std::size_t storageRow, const StoredCell& cell) {
  const qint64 slot = slotOf(cell);
  if (narrow_ && !FitsNarrowSlot(cell.kind, slot)) widen();
  if (narrow_) {
    narrowSlots_[storageRow] = static_cast<qint32>(slot);
  } else {
    slots_[storageRow] = slot;
  }
  kinds_.set(storageRow, cell.kind);
}

CellValue NumberStoreColumn::value(std::size_t storageRow) const {
  CellValue value;
  value.kind = kinds_[storageRow];
  const qint64 slot = narrow_ ? narrowSlots_[storageRow] : slots_[storageRow];
  switch (value.kind) {
    case CellValue::Kind::Null:
      break;
    case CellValue::Kind::Integer:
      value.integer = slot;
      break;
    case CellValue::Kind::Real:
      value.real = std::bit_cast<double>(slot);
      break;
    case CellValue::Kind::Text: {
      // Unsigned, so that the shift below brings in zeros rather than copies of the sign bit.
      const auto bits = static_cast<quint64>(slot);
      value.text = texts_.text(static_cast<TextArena::Reference>(bits & 0xFFFFFFFFu),
                               static_cast<quint32>(bits >> 32));
      break;
    }
  }
  return value;
}

void NumberStoreColumn::shrinkToFit() {
  narrowSlots_.shrinkToFit();
  slots_.shrinkToFit();
  kinds_.shrinkToFit();
  texts_.shrinkToFit();
}

void NumberStoreColumn::clear() {
  narrow_ = true;
  narrowSlots_.clear();
  slots_.clear();
  kinds_.clear();
  texts_.clear();
}

std::size_t NumberStoreColumn::memoryBytes() const {
  return narrowSlots_.memoryBytes() + slots_.memoryBytes() + kinds_.memoryBytes() +
         texts_.memoryBytes();
}

}  // namespace db
