/*
 * Runs a command at construction, describes its columns, copies every row into store_ and releases
 * the statement. Reads are then answered from memory. Changes pass through writer(), the row check
 * and the column check before RowWriter sends them to the table and adjusts store_. The writer
 * exists only when a write target was found and the file is writable.
 */
#include "SqliteCursor.h"

#include "ResultColumns.h"
#include "RowFetcher.h"
#include "SqliteStatement.h"
#include "ValueBinding.h"
#include "ValueDecoding.h"
#include "WriteTarget.h"
#include "db/DatabaseError.h"

namespace db {
SqliteCursor::SqliteCursor(SharedDatabase database, bool readOnly, Command command)
    : database_(std::move(database)),
      command_(std::move(command)),
      store_(std::vector<RowStore::Storage>{}) {
  // store_ starts without columns because its layout depends on types known only after the
  // statement is described.
  bool readsThroughView = false;
  StatementHandle statement = PrepareNotingViews(database_.get(), command_.text, readsThroughView);
  const int hiddenColumns = command_.hiddenRowidName.isEmpty() ? 0 : 1;
  // With four result columns and a hidden rowid, three are shown and the fourth is only stored.
  const int shownColumns = sqlite3_column_count(statement.get()) - hiddenColumns;
  DescribedResult described = DescribeResult(statement.get(), shownColumns);
  columns_ = described.columns;
  for (const ColumnDescription& column : columns_) storeTypes_.push_back(column.type);
  if (hiddenColumns) storeTypes_.push_back(ColumnType::LargeInt);

  store_ = fetch(statement.get());
  statement.reset();
  // Comes after the fetch, as it needs the rows. It changes only the described types; storeTypes_
  // keeps the types the rows were decoded with, which the writer also receives.
  settleTypesFromValues();

  std::optional<WriteTarget> target =
      FindWriteTarget(described, readsThroughView, command_.hiddenRowidName);
  if (!target || readOnly) return;
  writer_.emplace(database_.get(), std::move(*target), storeTypes_);
  for (ColumnDescription& column : columns_) column.updatable = !column.autoIncrement;
}

// Builds a separate store and returns it, so a failure here leaves store_ as it was.
RowStore SqliteCursor::fetch(sqlite3_stmt* statement) const {
  BindCommandParameters(statement, command_.parameters);
  RowStore store(StorageFor(storeTypes_));
  FetchRows(statement, storeTypes_, store);
  return store;
}

// An expression has no declared type and is described by what it holds. A table column without
// one keeps Unknown (SQLite gives it no affinity: it holds values of any kind), so that it is
// described the same way whether the table has rows or not.
void SqliteCursor::settleTypesFromValues() {
  for (int column = 0; column < static_cast<int>(columns_.size()); ++column) {
    if (columns_[column].type != ColumnType::Unknown) continue;
    if (!columns_[column].originColumn.isEmpty()) continue;
    for (int row = 0; row < store_.rowCount(); ++row) {
      const CellValue value = store_.value(row, column);
      // The first value that is not null decides; a column with nothing but nulls, or without
      // rows, stays Unknown.
      if (value.isNull()) continue;
      columns_[column].type = TypeFromValueKind(value.kind);
      break;
    }
  }
}

// The limit is passed in because an insert may also go behind the last row: with three rows,
// update and delete accept 0 to 2, insert 0 to 3.
void SqliteCursor::checkRow(int row, int rowCount) const {
  if (row < 0 || row >= rowCount) {
    ThrowDatabaseError(
        QStringLiteral("Either BOF or EOF is True, or the current record has been "
                       "deleted. Requested operation requires a current record."));
  }
}

// Checks against the shown columns, so the hidden rowid, whose index is columns_.size(), cannot be
// written. RowWriter indexes its vectors without checking and relies on this.
void SqliteCursor::checkColumns(const std::vector<ColumnValue>& values) const {
  for (const ColumnValue& value : values) {
    if (value.first < 0 || value.first >= static_cast<int>(columns_.size())) {
      ThrowDatabaseError(
          QStringLiteral("Item cannot be found in the collection corresponding to "
                         "the requested name or ordinal."));
    }
  }
}

RowWriter& SqliteCursor::writer() {
  if (!writer_) {
    ThrowDatabaseError(QStringLiteral(
        "Current Recordset does not support updating. This may be a limitation of the provider, "
        "or of the selected locktype."));
  }
  return *writer_;
}

void SqliteCursor::updateRow(int row, const std::vector<ColumnValue>& changed) {
  // Asked for first, so that a result that cannot be written is reported as such whatever the row
  // or columns.
  RowWriter& rowWriter = writer();
  checkRow(row, store_.rowCount());
  checkColumns(changed);
  rowWriter.update(store_, row, changed);
}

void SqliteCursor::insertRow(int position, const std::vector<ColumnValue>& values) {
  RowWriter& rowWriter = writer();
  checkRow(position, store_.rowCount() + 1);
  checkColumns(values);
  rowWriter.insert(store_, position, values);
}

void SqliteCursor::deleteRow(int row) {
  RowWriter& rowWriter = writer();
  checkRow(row, store_.rowCount());
  rowWriter.remove(store_, row);
}

// Column descriptions, storage types and the writer stay as they were set at open; only the rows
// are replaced.
void SqliteCursor::refresh() {
  StatementHandle statement = PrepareStatement(database_.get(), command_.text);
  store_ = fetch(statement.get());  // the old rows stay when running the command fails
}

}  // namespace db
