#include "StoreColumns.h"

#include <bit>

namespace db {

TextArena::Reference TextStoreColumn::store(const StoredCell& cell) {
  if (cell.kind == CellValue::Kind::Null) return TextArena::kNoText;
  return cell.utf8.isEmpty() ? texts_.append(cell.utf16) : texts_.appendUtf8(cell.utf8);
}

void TextStoreColumn::append(const StoredCell& cell) {
  references_.push_back(store(cell));
}

void TextStoreColumn::assign(std::size_t storageRow, const StoredCell& cell) {
  references_[storageRow] = store(cell);  // the old text stays unused in the arena
}

CellValue TextStoreColumn::value(std::size_t storageRow) const {
  const TextArena::Reference reference = references_[storageRow];
  CellValue value;
  if (reference == TextArena::kNoText) return value;
  value.kind = CellValue::Kind::Text;
  value.text = texts_.text(reference);
  return value;
}

void TextStoreColumn::clear() {
  references_.clear();
  texts_.clear();
}

std::size_t TextStoreColumn::memoryBytes() const {
  return references_.memoryBytes() + texts_.memoryBytes();
}

qint64 NumberStoreColumn::slotOf(const StoredCell& cell) {
  switch (cell.kind) {
    case CellValue::Kind::Null:
      return 0;
    case CellValue::Kind::Integer:
      return cell.integer;
    case CellValue::Kind::Real:
      return std::bit_cast<qint64>(cell.real);
    case CellValue::Kind::Text:
      return cell.utf8.isEmpty() ? texts_.append(cell.utf16) : texts_.appendUtf8(cell.utf8);
  }
  return 0;
}

void NumberStoreColumn::append(const StoredCell& cell) {
  slots_.push_back(slotOf(cell));
  kinds_.push_back(cell.kind);
}

void NumberStoreColumn::assign(std::size_t storageRow, const StoredCell& cell) {
  slots_[storageRow] = slotOf(cell);
  kinds_[storageRow] = cell.kind;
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
    case CellValue::Kind::Text:
      value.text = texts_.text(static_cast<TextArena::Reference>(slot));
      break;
  }
  return value;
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
