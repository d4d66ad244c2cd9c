#pragma once

#include <libpq-fe.h>

#include <vector>

#include "ServerColumn.h"
#include "db/store/RowStore.h"

namespace db::postgres {

// Where the row store keeps each column of a result.

// Gives each column whose values may need their exact text a store column for it, after the
// result's own columns.
void PlaceExactTexts(std::vector<ServerColumn>& columns);

RowStore::Storage ServerStorageFor(ColumnType type);
// The storage of each store column: the result's, then the exact texts.
std::vector<RowStore::Storage> ServerStorage(const std::vector<ServerColumn>& columns);
// The server type of each column, as a result reports them.
std::vector<Oid> ServerTypes(const std::vector<ServerColumn>& columns);

}  // namespace db::postgres
