#pragma once

#include <QtGlobal>
#include <cstddef>
#include <memory>
#include <variant>
#include <vector>

#include "StoreColumns.h"
#include "StoredCell.h"
#include "db/api/CellValue.h"

namespace db {

// The rows of one result held column by column, compactly: no heap object per value and no copy
// of a row when a value is read. Rows are stored in the order they arrive and shown through a
// position-to-storage index, which exists only once a row has been inserted or removed in the
// middle; moving rows then moves only 4-byte indexes.
//
// A store may also stand for a whole snapshot of a table before its rows are read: it then counts
// every row of the snapshot at once, and its rows come in pages of consecutive rows, in any order
// (the one the user looks at first). A row whose page has not come yet reads as null and is not
// present(). Rows inserted later live beside the pages, as in any store.
class RowStore {
 public:
  enum class Storage { Text, Number };

  explicit RowStore(const std::vector<Storage>& columnStorage);

  int rowCount() const { return static_cast<int>(rowCount_); }
  int columnCount() const { return static_cast<int>(columns_.size()); }
  CellValue value(int position, int column) const;

  // Makes this store stand for a snapshot of `rows` rows, read in pages of `pageRows`: a store
  // that is empty, or that holds the first page, whole, and nothing else.
  void beginPages(int rows, int pageRows);
  bool paged() const { return pageRows_ > 0; }
  int pageRows() const { return pageRows_; }
  int snapshotRows() const { return static_cast<int>(snapshotRows_); }
  int pageCount() const { return static_cast<int>(pages_.size()); }
  // The page that holds the snapshot row shown at `position`; -1 for a row inserted since.
  int pageOf(int position) const;
  bool pagePresent(int page) const { return pages_[page] != nullptr; }
  // Puts the rows of `page`, read as a store of their own, in their place.
  void placePage(int page, RowStore rows);
  // Rows whose values are here: every row of a store that is not paged.
  bool present(int position) const;
  int presentRows() const { return static_cast<int>(rowCount_ - absentRows_); }
  // The value of a row of the snapshot by its place there; null while its page has not come.
  CellValue snapshotValue(int snapshotRow, int column) const;
  // The position the snapshot row `snapshotRow` is shown at now; -1 when it has been removed.
  int positionOfSnapshotRow(int snapshotRow) const;

  // Adds a row at the end of storage: one appendCell per column, in column order, then either
  // endAppendedRow() (a fetched row, shown last) or placeAppendedRow(position).
  void appendCell(int column, const StoredCell& cell);
  void endAppendedRow();
  void placeAppendedRow(int position);

  // From now on a text read stays where it is while rows are appended, so that another thread may
  // append while its reader holds the text (see CellValue); called before the first row.
  void keepTextsInPlace();
  // Gives back unused capacity once every fetched row is in.
  void shrinkToFit();

  void assign(int position, int column, const StoredCell& cell);
  void removeRow(int position);
  void clear();

  // Bytes held by the rows: values, texts, indexes and unused capacity.
  std::size_t memoryBytes() const;

 private:
  using Column = std::variant<TextStoreColumn, NumberStoreColumn>;

  // A row's identity: below snapshotRows_ a row of the snapshot (its page and its place in it),
  // above that a row of this store's own columns.
  quint32 rowId(int position) const;
  quint32 ownRowId(std::size_t storageRow) const {
    return static_cast<quint32>(snapshotRows_ + storageRow);
  }
  void ensurePositionIndex();
  // Asserts that the counts, the index and the pages agree; nothing in a build with NDEBUG. Takes
  // no longer than a look at each column and each page, so that it can end every change.
  void checkInvariants() const;

  // A store has no lock of its own: one thread at a time uses it. Shared by a fetch, it is
  // written only under FetchedRows's lock: by the fetching thread as rows and pages come, by the
  // window's thread as it changes rows.
  //
  // One per result column, each holding storedRowCount_ values: this store's own rows (the
  // snapshot's rows are in pages_).
  std::vector<Column> columns_;
  std::size_t rowCount_ = 0;                // rows shown
  std::size_t storedRowCount_ = 0;          // rows in storage, removed ones included
  bool positionIndexed_ = false;            // false while every row is shown at its own row id
  std::vector<quint32> positionToStorage_;  // row id of each position, once indexed
  std::size_t snapshotRows_ = 0;            // rows of the snapshot, paged; 0 when not paged
  int pageRows_ = 0;  // rows of each page (the last may hold fewer); 0 when not paged
  std::vector<std::unique_ptr<RowStore>> pages_;  // null while a page has not come
  std::size_t absentRows_ = 0;                    // snapshot rows shown whose page has not come
};

}  // namespace db
