#include "WholeTableSelect.h"

#include <QStringList>
#include <map>

#include "ServerStatement.h"
#include "ServerTables.h"
#include "ServerTypes.h"

namespace db {

QString WholeTableSelect(ServerSession& session, const QString& tableName) {
  return DescribeWholeTableRead(session, tableName).select;
}

WholeTableRead DescribeWholeTableRead(ServerSession& session, const QString& tableName) {
  WholeTableRead read;
  read.table = QuotedServerName(tableName);
  // The whole description, kept for the session: the result of the select is then described
  // without asking the catalog again.
  ServerTable loaded =
      LoadServerTable(session, ServerValue::Text(server_type::kText, read.table.toUtf8()));
  const ServerTable& table =
      loaded.oid != InvalidOid ? session.tables().put(std::move(loaded)) : loaded;
  QStringList columns;
  std::map<int, const ServerTable::Column*> keyColumns;  // by place in the key
  for (const auto& [number, column] : table.columns) {
    columns.append(QuotedServerName(column.name));
    if (column.key()) keyColumns[column.keyPlace] = &column;
  }
  // A table of no columns at all is still a table.
  read.unordered = QStringLiteral("SELECT ") +
                   (columns.isEmpty() ? QStringLiteral("") : columns.join(QStringLiteral(", "))) +
                   QStringLiteral(" FROM ") + read.table;
  if (!keyColumns.empty()) {
    QStringList order;
    for (const auto& [place, column] : keyColumns) order.append(QuotedServerName(column->name));
    read.orderBy = QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
  }
  if (keyColumns.size() == 1) {
    const ServerTable::Column& key = *keyColumns.begin()->second;
    const Oid type = key.serverType;
    if (type == server_type::kInt2 || type == server_type::kInt4 || type == server_type::kInt8) {
      read.pagingKey = QuotedServerName(key.name);
      read.pagingKeyName = key.name;
    }
  }
  read.select = read.unordered + read.orderBy;
  return read;
}

}  // namespace db
