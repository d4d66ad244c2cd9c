#pragma once

#include <sqlite3.h>

#include <memory>
#include <optional>
#include <vector>

#include "WriteTarget.h"
#include "db/api/ColumnDescription.h"
#include "db/store/RowStore.h"

namespace db::sqlite {

struct ValueFreer {
  void operator()(sqlite3_value* value) const { sqlite3_value_free(value); }
};
using ValueHandle = std::unique_ptr<sqlite3_value, ValueFreer>;

// The key of one table row exactly as the file holds it, one value per identity column of the
// write target: bound back with "IS", it finds that row and no other.
using StoredKey = std::vector<ValueHandle>;

// Reads again, inside the caller's write transaction, the `guardedColumns` (the key among them) of
// the table rows that may be the one at `position` of `store`, and no other column, decodes them
// as the store's rows were decoded (column i as `storeTypes[i]`), and gives the stored key of the
// one row that still holds what the store holds in them. Nothing when no row does, or when more
// than one does.
std::optional<StoredKey> FindUnchangedRow(sqlite3* database, const WriteTarget& target,
                                          const std::vector<ColumnType>& storeTypes,
                                          const RowStore& store, int position,
                                          const std::vector<int>& guardedColumns);

}  // namespace db::sqlite
