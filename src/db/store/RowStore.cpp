/*
 * Turns a shown position into a row id, and the id into a value: ids below snapshotRows_ lead into
 * pages, which are stores of their own, and the others into this store's columns. Appending fills
 * the columns first and counts the row afterwards; inserting and removing edit only the index of
 * ids, so stored values stay where they are. beginPages has to come before placePage. Each change
 * of the row counts ends in checkInvariants.
 */
#include "RowStore.h"

#include <algorithm>
#include <cassert>
#include <numeric>
#include <stdexcept>

namespace db {

// An empty list gives a store without columns, which beginPages uses as a shell to move existing
// columns into.
RowStore::RowStore(const std::vector<Storage>& columnStorage) {
  columns_.reserve(columnStorage.size());
  for (Storage storage : columnStorage) {
    if (storage == Storage::Text) {
      columns_.emplace_back(TextStoreColumn());
    } else {
      columns_.emplace_back(NumberStoreColumn());
    }
  }
  checkInvariants();
}

quint32 RowStore::rowId(int position) const {
  return positionIndexed_ ? positionToStorage_[position] : static_cast<quint32>(position);
}

CellValue RowStore::value(int position, int column) const {
  const quint32 id = rowId(position);
  if (id < snapshotRows_) {
    // With pages of 100 rows, id 250 is row 50 of page 2.
    const RowStore* page = pages_[id / pageRows_].get();
    return page ? page->value(static_cast<int>(id % pageRows_), column) : CellValue();
  }
  // Own rows are numbered after the snapshot: with 1000 snapshot rows, id 1003 is row 3 of the
  // columns.
  const std::size_t row = id - snapshotRows_;
  return std::visit([row](const auto& storeColumn) { return storeColumn.value(row); },
                    columns_[column]);
}

void RowStore::beginPages(int rows, int pageRows) {
  const std::size_t head = rowCount_;
  // Rows already here become page 0, so they must be exactly that page, with none removed or
  // reordered: for 1050 rows in pages of 100, either 0 or 100 rows.
  if (paged() || positionIndexed_ || pageRows <= 0 || head != storedRowCount_ ||
      (head != 0 && head != std::min<std::size_t>(pageRows, rows))) {
    throw std::logic_error("pages begin a store that holds the first page or nothing");
  }
  snapshotRows_ = static_cast<std::size_t>(rows);
  pageRows_ = pageRows;
  // Rounded up for a short last page: 1050 rows in pages of 100 make 11 pages, the last of 50
  // rows.
  pages_.resize((snapshotRows_ + pageRows - 1) / pageRows);
  if (head > 0) {
    // The columns, texts and all, move as they are: a text the window's thread holds stays put.
    auto first = std::make_unique<RowStore>(std::vector<Storage>());
    first->columns_ = std::move(columns_);
    first->rowCount_ = head;
    first->storedRowCount_ = head;
    columns_.clear();
    // Each moved column is replaced by an empty one of the same type, ready for rows inserted
    // later.
    for (const Column& column : first->columns_) {
      columns_.push_back(std::visit(
          [](const auto& moved) { return Column(std::decay_t<decltype(moved)>()); }, column));
    }
    keepTextsInPlace();
    pages_[0] = std::move(first);
  }
  // The store's own columns are empty now, yet the whole snapshot counts as shown. With 1050 rows
  // and a first page of 100, 950 are absent.
  storedRowCount_ = 0;
  rowCount_ = snapshotRows_;
  absentRows_ = snapshotRows_ - head;
  checkInvariants();
}

int RowStore::pageOf(int position) const {
  const quint32 id = rowId(position);
  return id < snapshotRows_ ? static_cast<int>(id / pageRows_) : -1;
}

void RowStore::placePage(int page, RowStore rows) {
  const std::size_t first = static_cast<std::size_t>(page) * pageRows_;
  const std::size_t expected = std::min<std::size_t>(pageRows_, snapshotRows_ - first);
  // at() throws for a page number out of range. The row count must match exactly because ids are
  // turned into page and row by division alone.
  if (pages_.at(page) || static_cast<std::size_t>(rows.rowCount()) != expected || rows.paged()) {
    throw std::logic_error("a page is placed once, whole");
  }
  // The window's thread may hold a text of the page while it assigns another.
  rows.keepTextsInPlace();
  pages_[page] = std::make_unique<RowStore>(std::move(rows));
  absentRows_ -= expected;  // rows of a page not yet come are never removed
  checkInvariants();
}

// Goes past the position index, so a row that has been removed can still be read here, with the
// values last assigned to it.
CellValue RowStore::snapshotValue(int snapshotRow, int column) const {
  const RowStore* page = pages_[snapshotRow / pageRows_].get();
  return page ? page->value(snapshotRow % pageRows_, column) : CellValue();
}

bool RowStore::present(int position) const {
  const quint32 id = rowId(position);
  return id >= snapshotRows_ || pages_[id / pageRows_] != nullptr;
}

int RowStore::positionOfSnapshotRow(int snapshotRow) const {
  if (!positionIndexed_) return snapshotRow;
  // A search through the whole index, so its cost grows with the number of rows shown.
  const auto found = std::find(positionToStorage_.begin(), positionToStorage_.end(),
                               static_cast<quint32>(snapshotRow));
  return found == positionToStorage_.end() ? -1
                                           : static_cast<int>(found - positionToStorage_.begin());
}

// Leaves the counts alone: until each column has its cell and the row is ended, the columns do not
// agree with storedRowCount_.
void RowStore::appendCell(int column, const StoredCell& cell) {
  std::visit([&cell](auto& storeColumn) { storeColumn.append(cell); }, columns_[column]);
}

void RowStore::endAppendedRow() {
  if (positionIndexed_) {
    // The id is taken before the count goes up: with 1000 snapshot rows and 2 stored rows, the new
    // row gets id 1002.
    positionToStorage_.push_back(ownRowId(storedRowCount_));
  }
  ++storedRowCount_;
  ++rowCount_;
  checkInvariants();
}

void RowStore::placeAppendedRow(int position) {
  if (static_cast<std::size_t>(position) == rowCount_) {
    endAppendedRow();
    return;
  }
  // Built before the counts grow, so that it lists only the earlier rows. Inserting at position 1
  // of 3 unpaged rows turns 0, 1, 2 into 0, 3, 1, 2.
  ensurePositionIndex();
  positionToStorage_.insert(positionToStorage_.begin() + position, ownRowId(storedRowCount_));
  ++storedRowCount_;
  ++rowCount_;
  checkInvariants();
}

void RowStore::assign(int position, int column, const StoredCell& cell) {
  const quint32 id = rowId(position);
  if (id < snapshotRows_) {
    RowStore* page = pages_[id / pageRows_].get();
    if (!page) throw std::logic_error("a row is changed only once it has come");
    // Removing or inserting rows edits this store's index and not the page's, so the place within
    // the page still finds the row.
    page->assign(static_cast<int>(id % pageRows_), column, cell);
    return;
  }
  const std::size_t row = id - snapshotRows_;
  std::visit([row, &cell](auto& storeColumn) { storeColumn.assign(row, cell); }, columns_[column]);
}

void RowStore::removeRow(int position) {
  if (!present(position)) throw std::logic_error("a row is removed only once it has come");
  ensurePositionIndex();
  // Only the index entry goes. The values stay in storage and storedRowCount_ keeps counting them,
  // so a later row cannot be given the same id.
  positionToStorage_.erase(positionToStorage_.begin() + position);
  --rowCount_;
  checkInvariants();
}

void RowStore::ensurePositionIndex() {
  if (positionIndexed_) return;
  // Until now each position was its own row id, so counting up from 0 changes nothing that is
  // shown.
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

// Ends paging as well and keeps the columns with their types, so rows can be appended again.
void RowStore::clear() {
  for (Column& column : columns_) {
    std::visit([](auto& storeColumn) { storeColumn.clear(); }, column);
  }
  rowCount_ = 0;
  storedRowCount_ = 0;
  positionToStorage_.clear();
  positionToStorage_.shrink_to_fit();
  positionIndexed_ = false;
  snapshotRows_ = 0;
  pageRows_ = 0;
  pages_.clear();
  absentRows_ = 0;
  checkInvariants();
}

std::size_t RowStore::memoryBytes() const {
  std::size_t bytes = positionToStorage_.capacity() * sizeof(quint32) +
                      pages_.capacity() * sizeof(std::unique_ptr<RowStore>);
  for (const std::unique_ptr<RowStore>& page : pages_) {
    // A page's own count leaves out the RowStore object itself, which is added here.
    if (page) bytes += sizeof(RowStore) + page->memoryBytes();
  }
  for (const Column& column : columns_) {
    bytes += std::visit([](const auto& storeColumn) { return storeColumn.memoryBytes(); }, column);
  }
  return bytes;
}

void RowStore::checkInvariants() const {
#ifndef NDEBUG
  // Every column holds a value for each row of this store's own storage.
  for (const Column& column : columns_) {
    assert(std::visit([](const auto& storeColumn) { return storeColumn.size(); }, column) ==
           storedRowCount_);
  }
  // Without an index every row is shown at its own id; with one, each shown row has an index.
  const std::size_t rowIds = snapshotRows_ + storedRowCount_;
  if (positionIndexed_) {
    assert(positionToStorage_.size() == rowCount_ && rowCount_ <= rowIds);
  } else {
    // Without an index no row can have been removed, so the shown rows are exactly the snapshot
    // plus the stored ones.
    assert(positionToStorage_.empty() && rowCount_ == rowIds);
  }
  if (!paged()) {
    assert(snapshotRows_ == 0 && pages_.empty() && absentRows_ == 0);
    return;
  }
  // The pages cover the snapshot; each that came is whole, and the rows of those that have not
  // are all shown (a row is removed only once it has come).
  assert(pages_.size() == (snapshotRows_ + pageRows_ - 1) / pageRows_);
  std::size_t absent = 0;
  for (std::size_t page = 0; page < pages_.size(); ++page) {
    const std::size_t rows = std::min<std::size_t>(
        pageRows_, snapshotRows_ - page * static_cast<std::size_t>(pageRows_));
    if (!pages_[page]) {
      absent += rows;
      continue;
    }
    assert(!pages_[page]->paged() && static_cast<std::size_t>(pages_[page]->rowCount()) == rows);
  }
  assert(absentRows_ == absent && absentRows_ <= rowCount_);
#endif
}

}  // namespace db
