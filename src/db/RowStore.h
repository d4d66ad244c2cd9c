#pragma once

#include <cstddef>
#include <variant>
#include <vector>

#include "CellValue.h"
#include "StoreColumns.h"
#include "StoredCell.h"

namespace db {

// The rows of one result held column by column, compactly: no heap object per value and no copy
// of a row when a value is read. Rows are stored in the order they arrive and shown through a
// position-to-storage index, which exists only once a row has been inserted or removed in the
// middle; moving rows then moves only 4-byte indexes.
class RowStore {
 public:
  enum class Storage { Text, Number };

  explicit RowStore(const std::vector<Storage>& columnStorage);

  int rowCount() const { return static_cast<int>(rowCount_); }
  int columnCount() const { return static_cast<int>(columns_.size()); }
  CellValue value(int position, int column) const;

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

  std::size_t storageRow(int position) const;
  void ensurePositionIndex();

  std::vector<Column> columns_;
  std::size_t rowCount_ = 0;        // rows shown
  std::size_t storedRowCount_ = 0;  // rows in storage, removed ones included
  bool positionIndexed_ = false;    // false while every stored row is shown at its storage row
  std::vector<quint32> positionToStorage_;  // storage row of each position, once indexed
};

}  // namespace db
