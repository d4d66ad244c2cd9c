/*
 * Builds the SQL that reads one table from a description loaded from the catalog at each call. The
 * quoted name finds the table, its columns give the select list, and its key columns give the
 * ORDER BY and, for a key of one integer column, the names to page by. The full select is the
 * unordered text followed by the ordering.
 */
#include "WholeTableSelect.h"

#include <QStringList>
#include <algorithm>
#include <map>

#include "ServerStatement.h"
#include "ServerTables.h"
#include "ServerTypes.h"

namespace db::postgres {

QString WholeTableSelect(ServerSession& session, const QString& tableName) {
  return DescribeWholeTableRead(session, tableName).select;
}

WholeTableRead DescribeWholeTableRead(ServerSession& session, const QString& tableName,
                                      const QStringList& columns) {
  WholeTableRead read;
  read.table = QuotedServerName(tableName);
  // The whole description, kept for the session: the result of the select is then described
  // without asking the catalog again.
  ServerTable loaded =
      LoadServerTable(session, ServerValue::Text(server_type::kText, read.table.toUtf8()));
  // Only a description with a valid oid is put in the session. `loaded` may have been moved from
  // here, so the code below must read `table` alone.
  const ServerTable& table =
      loaded.oid != InvalidOid ? session.tables().put(std::move(loaded)) : loaded;
  const auto wanted = [&columns](const QString& name) {
    return columns.contains(name, Qt::CaseInsensitive);
  };
  // Wanted names that match no column count as no choice: every column is then selected, not the
  // key alone.
  const bool namesAny = std::any_of(table.columns.begin(), table.columns.end(),
                                    [&](const auto& entry) { return wanted(entry.second.name); });
  QStringList selected;
  // Sorted by place in the key, which can differ from the columns' order: a key declared (b, a)
  // must be ordered by b, then a.
  std::map<int, const ServerTable::Column*> keyColumns;  // by place in the key
  for (const auto& [number, column] : table.columns) {
    if (!namesAny || column.key() || wanted(column.name)) {
      selected.append(QuotedServerName(column.name));
    }
    if (column.key()) keyColumns[column.keyPlace] = &column;
  }
  // A table of no columns at all is still a table.
  read.unordered = QStringLiteral("SELECT ") +
                   (selected.isEmpty() ? QStringLiteral("") : selected.join(QStringLiteral(", "))) +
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

}  // namespace db::postgres
