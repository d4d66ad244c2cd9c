/*
 * Keeps a result as separate columns, with an optional index from shown position to storage row.
 * std::visit passes each cell to whichever column type holds it. A new row's cells go into the
 * columns first; endAppendedRow or placeAppendedRow then counts the row and makes it visible, so
 * one of them must follow the last cell.
 */
#include "RowStore.h"

#include <numeric>

namespace db {

RowStore::RowStore(const std::vector<Storage>& columnStorage) {
  columns_.reserve(columnStorage.size());
  for (Storage storage : columnStorage) {
    if (storage == Storage::Text) {
      columns_.emplace_back(TextStoreColumn());
    } else {
      columns_.emplace_back(NumberStoreColumn());
    }
  }
}

std::size_t RowStore::storageRow(int position) const {
  return positionIndexed_ ? positionToStorage_[position] : static_cast<std::size_t>(position);
}

CellValue RowStore::value(int position, int column) const {
  const std::size_t row = storageRow(position);
  return std::visit([row](const auto& storeColumn) { return storeColumn.value(row); },
                    columns_[column]);
}

void RowStore::appendCell(int column, const StoredCell& cell) {
  std::visit([&cell](auto& storeColumn) { storeColumn.append(cell); }, columns_[column]);
}

void RowStore::endAppendedRow() {
  // Without an index, position and storage row are the same number, so there is nothing to record.
  if (positionIndexed_) {
    positionToStorage_.push_back(static_cast<quint32>(storedRowCount_));
  }
  ++storedRowCount_;
  ++rowCount_;
}

void RowStore::placeAppendedRow(int position) {
  if (static_cast<std::size_t>(position) == rowCount_) {
    endAppendedRow();
    return;
  }
  // Must come before the counts are raised, since it numbers the rows shown so far. With three
  // rows, placing a fourth at position 1 gives 0, 3, 1, 2.
  ensurePositionIndex();
  positionToStorage_.insert(positionToStorage_.begin() + position,
                            static_cast<quint32>(storedRowCount_));
  ++storedRowCount_;
  ++rowCount_;
}

void RowStore::assign(int position, int column, const StoredCell& cell) {
  const std::size_t row = storageRow(position);
  std::visit([row, &cell](auto& storeColumn) { storeColumn.assign(row, cell); }, columns_[column]);
}

// Only the index entry goes; the cells stay, and storedRowCount_ with them, so that the next row's
// number still matches its place in the columns. Removing position 1 of 0, 1, 2 leaves 0, 2, and
// the next row appended is 3.
void RowStore::removeRow(int position) {
  ensurePositionIndex();
  positionToStorage_.erase(positionToStorage_.begin() + position);
  --rowCount_;
}

void RowStore::ensurePositionIndex() {
  // An existing index may already be out of plain order, so it must not be numbered again.
  if (positionIndexed_) return;
  positionToStorage_.resize(rowCount_);
  std::iota(positionToStorage_.begin(), positionToStorage_.end(), quint32{0});
  positionIndexed_ = true;
}

void RowStore::keepTextsInPlace() {
  for (Column& column : columns_) {
    std::visit([](auto& storeColumn) { storeColumn.keepTextsInPlace(); }, column);
  }
}

void RowStore::shrinkToFit() {
  for (Column& column : columns_) {
    std::visit([](auto& storeColumn) { storeColumn.shrinkToFit(); }, column);
  }
}

// The columns themselves remain, so rows of the same layout can be appended again.
void RowStore::clear() {
  for (Column& column : columns_) {
    std::visit([](auto& storeColumn) { storeColumn.clear(); }, column);
  }
  rowCount_ = 0;
  storedRowCount_ = 0;
  positionToStorage_.clear();
  positionToStorage_.shrink_to_fit();
  positionIndexed_ = false;
}

std::size_t RowStore::memoryBytes() const {
  std::size_t bytes = positionToStorage_.capacity() * sizeof(quint32);
  for (const Column& column : columns_) {
    bytes += std::visit([](const auto& storeColumn) { return storeColumn.memoryBytes(); }, column);
  }
  return bytes;
}

}  // namespace db
