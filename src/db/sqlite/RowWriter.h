#pragma once

#include <sqlite3.h>

#include <vector>

#include "BoundSql.h"
#include "WriteTarget.h"
#include "db/ColumnDescription.h"
#include "db/Cursor.h"
#include "db/RowStore.h"

namespace db {

// Sends one row change to the table behind a result and, once the database has taken it, applies
// it to the row store: the row as the database now holds it comes back with the change
// (RETURNING), so a database-numbered key or a value converted by the column's affinity shows at
// once. A row is found by its key and guarded by the values this program read; when it cannot be
// found (someone else changed or deleted it) nothing is written and the store is unchanged.
class RowWriter {
 public:
  RowWriter(sqlite3* database, WriteTarget target, std::vector<ColumnType> storeTypes);

  void update(RowStore& store, int position, const std::vector<ColumnValue>& changed);
  void insert(RowStore& store, int position, const std::vector<ColumnValue>& values);
  void remove(RowStore& store, int position);

 private:
  QString returningClause() const;
  // "WHERE" and the guards of the key and of `guardedColumns` on the row at `position`.
  void appendWhere(BoundSql& sql, const RowStore& store, int position,
                   const std::vector<int>& guardedColumns) const;
  BoundSql::Binder newValueBinder(const ColumnValue& value) const;

  sqlite3* database_;
  WriteTarget target_;
  std::vector<ColumnType> storeTypes_;  // how each store column is decoded and bound
};

}  // namespace db
