#pragma once

#include <sqlite3.h>

#include <vector>

#include "BoundSql.h"
#include "UnchangedRow.h"
#include "WriteTarget.h"
#include "db/api/ColumnDescription.h"
#include "db/api/Cursor.h"
#include "db/cursor/ChangeSql.h"
#include "db/cursor/ChangeWriter.h"
#include "db/store/RowStore.h"

namespace db::sqlite {

// Sends one row change to the table behind a result and, once the database has taken it, applies
// it to the row store: the row as the database now holds it comes back with the change
// (RETURNING), so a database-numbered key or a value converted by the column's affinity shows at
// once. An update or delete holds the write lock while it reads the row again by its key and
// checks that it still holds what this program read (see RowGuard.h); when it does not (someone
// else changed or deleted it) nothing is written and the store is unchanged.
class RowWriter : public ChangeWriter {
 public:
  RowWriter(sqlite3* database, WriteTarget target, std::vector<ColumnType> storeTypes);

  void update(RowStore& store, int position, const std::vector<ColumnValue>& changed) override;
  void insert(RowStore& store, int position, const std::vector<ColumnValue>& values) override;
  void remove(RowStore& store, int position) override;

 private:
  ChangeSql<BoundSql> changeSql() const;
  // Writes the marker of a new value, bound as its column stores it.
  void appendNewValue(BoundSql& sql, const ColumnValue& value) const;
  // Inside the caller's write transaction: the stored key of the row at `position` while it
  // still holds what was read in its key and `changedColumns`; throws otherwise.
  StoredKey lockUnchangedRow(const RowStore& store, int position,
                             const std::vector<int>& changedColumns) const;
  // " WHERE" the row with that stored key.
  void appendWhereKey(BoundSql& sql, const StoredKey& key) const;
  BoundSql::Binder newValueBinder(const ColumnValue& value) const;

  sqlite3* database_;
  WriteTarget target_;
  std::vector<ColumnType> storeTypes_;  // how each store column is decoded and bound
};

}  // namespace db::sqlite
