/*
 * Prepares the command's text afresh for each fetch, binds its parameters and decodes the rows
 * into a new store. The first fetch also works out the shown columns, how each stored column is
 * decoded and which table changes can go to, and later fetches reuse all three. A change writer
 * can therefore be had only after a first fetch that found such a table.
 */
#include "SqliteResultFetcher.h"

#include "ResultColumns.h"
#include "RowFetcher.h"
#include "RowWriter.h"
#include "SqliteStatement.h"
#include "ValueBinding.h"
#include "ValueDecoding.h"

namespace db {

SqliteResultFetcher::SqliteResultFetcher(SharedDatabase database, bool readOnly, Command command)
    : database_(std::move(database)), readOnly_(readOnly), command_(std::move(command)) {}

RowStore SqliteResultFetcher::fetch() {
  if (!described_) return fetchFirst();
  StatementHandle statement = PrepareStatement(database_.get(), command_.text);
  return fetchFrom(statement.get());
}

RowStore SqliteResultFetcher::fetchFirst() {
  bool readsThroughView = false;
  StatementHandle statement = PrepareNotingViews(database_.get(), command_.text, readsThroughView);
  const int hiddenColumns = command_.hiddenRowidName.isEmpty() ? 0 : 1;
  // The hidden rowid is selected last, so leaving out one column drops exactly that one: a
  // statement of 4 columns with a hidden name shows 3, while storeTypes_ still gets 4 entries.
  const int shownColumns = sqlite3_column_count(statement.get()) - hiddenColumns;
  DescribedResult described = DescribeResult(statement.get(), shownColumns);
  columns_ = described.columns;
  // Copied before settleTypesFromValues changes the shown types, so later fetches decode an
  // expression column the same way as the first.
  for (const ColumnDescription& column : columns_) storeTypes_.push_back(column.type);
  if (hiddenColumns) storeTypes_.push_back(ColumnType::LargeInt);

  RowStore store = fetchFrom(statement.get());
  statement.reset();
  settleTypesFromValues(store);
  described_ = true;

  if (!readOnly_) target_ = FindWriteTarget(described, readsThroughView, command_.hiddenRowidName);
  if (target_) {
    for (ColumnDescription& column : columns_) column.updatable = !column.autoIncrement;
  }
  return store;
}

RowStore SqliteResultFetcher::fetchFrom(sqlite3_stmt* statement) const {
  BindCommandParameters(statement, command_.parameters);
  RowStore store(StorageFor(storeTypes_));
  FetchRows(statement, storeTypes_, store);
  return store;
}

// An expression has no declared type and is described by what it holds. A table column without
// one keeps Unknown (SQLite gives it no affinity: it holds values of any kind), so that it is
// described the same way whether the table has rows or not.
void SqliteResultFetcher::settleTypesFromValues(const RowStore& store) {
  for (int column = 0; column < static_cast<int>(columns_.size()); ++column) {
    if (columns_[column].type != ColumnType::Unknown) continue;
    if (!columns_[column].originColumn.isEmpty()) continue;
    // The first value that is not null decides: NULL, NULL, 7 gives the type for the kind of 7. A
    // column of nulls, or a result without rows, stays Unknown.
    for (int row = 0; row < store.rowCount(); ++row) {
      const CellValue value = store.value(row, column);
      if (value.isNull()) continue;
      columns_[column].type = TypeFromValueKind(value.kind);
      break;
    }
  }
}

std::unique_ptr<ChangeWriter> SqliteResultFetcher::makeChangeWriter() {
  if (!target_) return nullptr;
  return std::make_unique<RowWriter>(database_.get(), *target_, storeTypes_);
}

}  // namespace db
