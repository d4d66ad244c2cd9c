/*
 * Lays out the row store for a result: the result's own columns first, then a text column for each
 * timestamp that may need its exact text. PlaceExactTexts must run before ServerStorage, which
 * reads the positions it assigned.
 */
#include "ServerStorage.h"

#include "ServerTypes.h"

namespace db::postgres {

void PlaceExactTexts(std::vector<ServerColumn>& columns) {
  int next = static_cast<int>(columns.size());
  for (ServerColumn& column : columns) {
    const bool timestamp = column.serverType == server_type::kTimestamp ||
                           column.serverType == server_type::kTimestampTz;
    // Of four columns where the second and fourth are timestamps, those two get 4 and 5; the
    // others get -1.
    column.exactTextColumn = column.type == ColumnType::DateTime && timestamp ? next++ : -1;
  }
}

RowStore::Storage ServerStorageFor(ColumnType type) {
  return type == ColumnType::WideString || type == ColumnType::Memo ? RowStore::Storage::Text
                                                                    : RowStore::Storage::Number;
}

std::vector<RowStore::Storage> ServerStorage(const std::vector<ServerColumn>& columns) {
  std::vector<RowStore::Storage> storage;
  storage.reserve(columns.size());
  for (const ServerColumn& column : columns) storage.push_back(ServerStorageFor(column.type));
  // Walks the columns in the order PlaceExactTexts did, so each text column lands on its assigned
  // index.
  for (const ServerColumn& column : columns) {
    if (column.exactTextColumn >= 0) storage.push_back(RowStore::Storage::Text);
  }
  return storage;
}

std::vector<Oid> ServerTypes(const std::vector<ServerColumn>& columns) {
  std::vector<Oid> types;
  types.reserve(columns.size());
  for (const ServerColumn& column : columns) types.push_back(column.serverType);
  return types;
}

}  // namespace db::postgres
