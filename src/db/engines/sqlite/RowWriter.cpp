/*
 * Writes one changed, new or deleted row to the database and brings the RowStore in line with what
 * was stored. Update and remove open a transaction, find the row again through lockUnchangedRow,
 * and address it by the key values that returns. Both touch the store only after the commit, so a
 * failure before then leaves the reader's row as it was. Insert has no earlier row to check, so it
 * runs its statement without these steps.
 */
#include "RowWriter.h"

#include <algorithm>

#include "ObservedWaits.h"
#include "RowFetcher.h"
#include "SqliteStatement.h"
#include "UnchangedRow.h"
#include "ValueBinding.h"
#include "ValueDecoding.h"
#include "WriteTransaction.h"
#include "db/api/DatabaseError.h"
#include "db/cursor/ChangeSql.h"
#include "db/cursor/RowChange.h"
#include "db/cursor/RowGuard.h"

namespace db::sqlite {
namespace {

// Lets update carry a cell from one store to another. All the value fields are copied whatever the
// kind, so no case per kind is needed.
StoredCell AsStoredCell(const CellValue& value) {
  StoredCell cell;
  cell.kind = value.kind;
  cell.integer = value.integer;
  cell.real = value.real;
  cell.utf16 = value.text;
  return cell;
}

}  // namespace

// Column numbers index both the target's column names and storeTypes, so the two must be in the
// same order. The connection is held as a plain pointer and must stay open while the writer is
// used.
RowWriter::RowWriter(sqlite3* database, WriteTarget target, std::vector<ColumnType> storeTypes)
    : database_(database), target_(std::move(target)), storeTypes_(std::move(storeTypes)) {}

ChangeSql<BoundSql> RowWriter::changeSql() const {
  return ChangeSql<BoundSql>(target_.quotedTable(), target_.columnNames, QuotedIdentifier);
}

void RowWriter::appendNewValue(BoundSql& sql, const ColumnValue& value) const {
  sql.marker(newValueBinder(value));
}

// The binder holds its own copies of type and value, so it can run after the caller's ColumnValue
// is gone. The column number must lie within storeTypes_.
BoundSql::Binder RowWriter::newValueBinder(const ColumnValue& value) const {
  const ColumnType type = storeTypes_[value.first];
  return [type, variant = value.second](sqlite3_stmt* statement, int index) {
    BindVariantValue(statement, index, type, variant);
  };
}

// Call this inside the transaction that makes the change; otherwise another connection could alter
// the row between the check and the write.
StoredKey RowWriter::lockUnchangedRow(const RowStore& store, int position,
                                      const std::vector<int>& changedColumns) const {
  const std::vector<int> guarded = GuardedColumns(target_.identityColumns, changedColumns);
  std::optional<StoredKey> key =
      FindUnchangedRow(database_, target_, storeTypes_, store, position, guarded);
  if (!key) ThrowRowNotFound();
  return std::move(*key);
}

void RowWriter::appendWhereKey(BoundSql& sql, const StoredKey& key) const {
  const ChangeSql<BoundSql> change = changeSql();
  change.where(sql, key.size(), [&](BoundSql& guard, std::size_t index) {
    // IS also matches a null key value, where = would match no row.
    guard << change.name(target_.identityColumns[index]) << QStringLiteral(" IS ");
    // Only a pointer to the key value is captured, so the StoredKey must outlive the preparing and
    // running of the statement.
    guard.marker([value = key[index].get()](sqlite3_stmt* statement, int marker) {
      sqlite3_bind_value(statement, marker, value);
    });
  });
}

void RowWriter::update(RowStore& store, int position, const std::vector<ColumnValue>& changed) {
  const ObservedRequest request;
  const std::vector<ColumnValue> values = DistinctColumns(changed);
  // Without a column to set there is nothing to write, so no transaction is opened.
  if (values.empty()) return;
  BoundSql sql;
  const ChangeSql<BoundSql> change = changeSql();
  change.update(sql, values,
                [this](BoundSql& sql, const ColumnValue& value) { appendNewValue(sql, value); });
  std::vector<int> changedColumns;
  for (const ColumnValue& value : values) changedColumns.push_back(value.first);
  WriteTransaction transaction(database_);
  const StoredKey key = lockUnchangedRow(store, position, changedColumns);
  // The order of the appended parts matters: SET values first, then the WHERE clause, then
  // RETURNING.
  appendWhereKey(sql, key);
  change.returning(sql);
  // The row comes back into a store of its own and reaches this one only once committed.
  RowStore written(StorageFor(storeTypes_));
  {
    // The block finishes the statement before the commit, because SQLite refuses to commit while a
    // writing statement is still in progress.
    StatementHandle statement = sql.prepare(database_);
    if (!StepRow(statement.get())) ThrowRowNotFound();
    AppendCurrentRow(statement.get(), storeTypes_, written);
    written.endAppendedRow();
    RunStatement(statement.get());
  }
  transaction.commit();
  // Replaces every cell of the row, not just the changed ones, from the single row 0 of the
  // temporary store.
  for (int column = 0; column < written.columnCount(); ++column) {
    store.assign(position, column, AsStoredCell(written.value(0, column)));
  }
}

void RowWriter::insert(RowStore& store, int position, const std::vector<ColumnValue>& values) {
  const ObservedRequest request;
  const std::vector<ColumnValue> distinct = DistinctColumns(values);
  BoundSql sql;
  const ChangeSql<BoundSql> change = changeSql();
  change.insert(sql, distinct,
                [this](BoundSql& sql, const ColumnValue& value) { appendNewValue(sql, value); });
  change.returning(sql);
  StatementHandle statement = sql.prepare(database_);
  if (!StepRow(statement.get())) ThrowDatabaseError(QStringLiteral("The row was not stored"));
  AppendCurrentRow(statement.get(), storeTypes_, store);
  // The cells were appended at the end of storage; this gives them their position among the rows.
  store.placeAppendedRow(position);
  RunStatement(statement.get());
}

void RowWriter::remove(RowStore& store, int position) {
  const ObservedRequest request;
  std::vector<int> everyColumn(target_.columnNames.size());
  for (std::size_t column = 0; column < everyColumn.size(); ++column) {
    everyColumn[column] = static_cast<int>(column);
  }
  WriteTransaction transaction(database_);
  // Guarded by every value read, so that a row someone else has just changed is not deleted.
  const StoredKey key = lockUnchangedRow(store, position, everyColumn);
  BoundSql sql;
  changeSql().remove(sql);
  appendWhereKey(sql, key);
  {
    StatementHandle statement = sql.prepare(database_);
    RunStatement(statement.get());
  }
  // Read after the statement has run. Zero means nothing was deleted and more than one that the
  // key was not unique; either way the exception leaves before the commit.
  if (sqlite3_changes(database_) != 1) ThrowRowNotFound();
  transaction.commit();
  store.removeRow(position);
}

}  // namespace db::sqlite
