/*
 * Stores and reads back the two kinds of column, each as parallel arrays indexed by storage row,
 * with an arena for texts. Appending adds one entry to each parallel array, so they stay equally
 * long; assigning overwrites the entries of one row. A row's length code or kind tells how its
 * other entry is to be read, so reading starts there.
 */
#include "StoreColumns.h"

#include <bit>

namespace db {
namespace {

TextArena::Span StoreText(TextArena& texts, const StoredCell& cell) {
  return cell.utf8.isEmpty() ? texts.append(cell.utf16) : texts.appendUtf8(cell.utf8);
}

}  // namespace

TextArena::Span TextStoreColumn::store(const StoredCell& cell) {
  if (cell.kind == CellValue::Kind::Null) return {};
  return StoreText(texts_, cell);
}

quint8 TextStoreColumn::lengthCode(std::size_t storageRow, const StoredCell& cell,
                                   const TextArena::Span& span) {
  if (cell.kind == CellValue::Kind::Null) return kNull;
  // Example: 253 units give the code 253, while 254 or 300 units give kLongText and put the true
  // length aside. A null and an empty text stay apart, as kNull and 0.
  if (span.length < kLongText) return static_cast<quint8>(span.length);
  longLengths_[storageRow] = span.length;
  return kLongText;
}

void TextStoreColumn::append(const StoredCell& cell) {
  const TextArena::Span span = store(cell);
  // references_ lacks the new row here, so its size is that row's index; pushing the reference
  // first would file a long length under the next row.
  lengths_.push_back(lengthCode(references_.size(), cell, span));
  references_.push_back(span.reference);
}

void TextStoreColumn::assign(std::size_t storageRow, const StoredCell& cell) {
  const TextArena::Span span = store(cell);  // the old text stays unused in the arena
  // A long length of the replaced text may stay behind in longLengths_; it is read only under
  // kLongText, and that code is given only after the entry is rewritten.
  lengths_[storageRow] = lengthCode(storageRow, cell, span);
  references_[storageRow] = span.reference;
}

CellValue TextStoreColumn::value(std::size_t storageRow) const {
  CellValue value;
  const quint8 code = lengths_[storageRow];
  if (code == kNull) return value;
  const quint32 length = code == kLongText ? longLengths_.at(storageRow) : code;
  value.kind = CellValue::Kind::Text;
  value.text = texts_.text(references_[storageRow], length);
  return value;
}

void TextStoreColumn::shrinkToFit() {
  references_.shrinkToFit();
  lengths_.shrinkToFit();
  texts_.shrinkToFit();
}

void TextStoreColumn::clear() {
  references_.clear();
  lengths_.clear();
  longLengths_.clear();
  texts_.clear();
}

std::size_t TextStoreColumn::memoryBytes() const {
  // An estimate for the map: key, length and two pointers for each entry.
  return references_.memoryBytes() + lengths_.memoryBytes() + texts_.memoryBytes() +
         longLengths_.size() * (sizeof(std::size_t) + sizeof(quint32) + 2 * sizeof(void*));
}

qint64 NumberStoreColumn::slotOf(const StoredCell& cell) {
  switch (cell.kind) {
    case CellValue::Kind::Null:
      // Not read back for a null, but still stored, so that slots_ and kinds_ keep the same row
      // numbers.
      return 0;
    case CellValue::Kind::Integer:
      return cell.integer;
    case CellValue::Kind::Real:
      return std::bit_cast<qint64>(cell.real);
    case CellValue::Kind::Text: {
      const TextArena::Span span = StoreText(texts_, cell);
      // Length in the upper 32 bits, reference in the lower: length 5 and reference 0x10003 give
      // 0x0000000500010003, which value() takes apart again.
      return static_cast<qint64>((quint64{span.length} << 32) | span.reference);
    }
  }
  return 0;
}

void NumberStoreColumn::append(const StoredCell& cell) {
  slots_.push_back(slotOf(cell));
  kinds_.push_back(cell.kind);
}

void NumberStoreColumn::assign(std::size_t storageRow, const StoredCell& cell) {
  slots_[storageRow] = slotOf(cell);
  kinds_.set(storageRow, cell.kind);
}

CellValue NumberStoreColumn::value(std::size_t storageRow) const {
  CellValue value;
  value.kind = kinds_[storageRow];
  const qint64 slot = slots_[storageRow];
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
      // Unsigned, so that the shift brings down the length without copies of a sign bit.
      const auto bits = static_cast<quint64>(slot);
      value.text = texts_.text(static_cast<TextArena::Reference>(bits & 0xFFFFFFFFu),
                               static_cast<quint32>(bits >> 32));
      break;
    }
  }
  return value;
}

void NumberStoreColumn::shrinkToFit() {
  slots_.shrinkToFit();
  kinds_.shrinkToFit();
  texts_.shrinkToFit();
}

void NumberStoreColumn::clear() {
  slots_.clear();
  kinds_.clear();
  texts_.clear();
}

std::size_t NumberStoreColumn::memoryBytes() const {
  return slots_.memoryBytes() + kinds_.memoryBytes() + texts_.memoryBytes();
}

}  // namespace db
