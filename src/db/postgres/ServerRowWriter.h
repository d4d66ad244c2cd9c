#pragma once

#include <vector>

#include "ServerResultColumns.h"
#include "ServerSession.h"
#include "ServerStatement.h"
#include "db/Cursor.h"
#include "db/RowStore.h"

namespace db {

// Sends one row change to the table behind a result, as one statement committed alone, and once
// the server has taken it applies it to the row store: the row as the server now holds it comes
// back with the change (RETURNING), so a server-numbered key shows at once. A row is found by its
// primary key and guarded by the values this program read of the changed columns (every column
// for a delete); when someone else changed or deleted it, nothing is written and the store is
// unchanged.
class ServerRowWriter {
 public:
  ServerRowWriter(ServerWriteTarget target, std::vector<ServerColumn> columns);

  void update(ServerSession& session, RowStore& store, int position,
              const std::vector<ColumnValue>& changed);
  void insert(ServerSession& session, RowStore& store, int position,
              const std::vector<ColumnValue>& values);
  void remove(ServerSession& session, RowStore& store, int position);

 private:
  void appendWhere(ServerStatement& statement, const RowStore& store, int position,
                   const std::vector<int>& guardedColumns) const;
  void appendGuard(ServerStatement& statement, const RowStore& store, int position,
                   int column) const;
  QString returningClause() const;
  void assignReturnedRow(const PGresult* result, RowStore& store, int position) const;
  void appendReturnedRow(const PGresult* result, RowStore& store) const;

  ServerWriteTarget target_;
  std::vector<ServerColumn> columns_;
};

}  // namespace db
