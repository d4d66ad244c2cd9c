#pragma once

#include <sqlite3.h>

#include <vector>

#include "db/api/ColumnDescription.h"
#include "db/fetch/RowSink.h"
#include "db/store/RowStore.h"

namespace db::sqlite {

// Steps `statement` to its end and appends every row to `store`, column i decoded as
// `decodeTypes[i]`. The statement is reset at once, also on failure, so that it holds no read
// transaction that would keep other processes from writing. Unused capacity is given back.
void FetchRows(sqlite3_stmt* statement, const std::vector<ColumnType>& decodeTypes,
               RowStore& store);
// The same, appending to the store `sink` has begun, batch by batch; stops with FetchStopped.
void FetchRows(sqlite3_stmt* statement, const std::vector<ColumnType>& decodeTypes, RowSink& sink);

// Appends the statement's current row to the end of storage without placing it (see RowStore).
void AppendCurrentRow(sqlite3_stmt* statement, const std::vector<ColumnType>& decodeTypes,
                      RowStore& store);

}  // namespace db::sqlite
