#pragma once

#include <libpq-fe.h>

#include <QString>
#include <optional>
#include <vector>

#include "ServerSession.h"
#include "ServerValues.h"
#include "db/api/ColumnDescription.h"

namespace db::postgres {

// Where the rows of a result are written back to, and how a row is found there again.
struct ServerWriteTarget {
  QString quotedTable;               // schema and table, quoted
  std::vector<QString> columnNames;  // the table column behind each result column
  std::vector<int> keyColumns;       // the result columns holding the table's primary key
};

struct DescribedServerResult {
  std::vector<ColumnDescription> columns;
  std::vector<ServerColumn> storeColumns;  // how each column is read and sent
  // Present when every column comes from one table (not a view) and the result holds its whole
  // primary key.
  std::optional<ServerWriteTarget> target;
};

// Describes the columns of a result (any result of a command carries the description): the type
// from the server type, the origin from the table and column the server names, key and numbering
// from the catalog of that table. Updatable flags are set when rows can be written back.
DescribedServerResult DescribeServerResult(ServerSession& session, const PGresult* description);

// How each column of a result is read and stored, which its server type alone decides.
std::vector<ServerColumn> ServerStoreColumns(const PGresult* description);

}  // namespace db::postgres
