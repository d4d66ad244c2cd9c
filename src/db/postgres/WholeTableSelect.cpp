#include "WholeTableSelect.h"

#include <QStringList>
#include <map>

#include "ServerStatement.h"
#include "ServerTables.h"
#include "ServerTypes.h"

namespace db {

QString WholeTableSelect(ServerSession& session, const QString& tableName) {
  const QString quotedTable = QuotedServerName(tableName);
  // The whole description, kept for the session: the result of the select is then described
  // without asking the catalog again.
  ServerTable loaded =
      LoadServerTable(session, ServerValue::Text(server_type::kText, quotedTable.toUtf8()));
  const ServerTable& table =
      loaded.oid != InvalidOid ? session.tables().put(std::move(loaded)) : loaded;
  QStringList columns;
  std::map<int, QString> keyColumns;  // by place in the key
  for (const auto& [number, column] : table.columns) {
    const QString name = QuotedServerName(column.name);
    columns.append(name);
    if (column.key()) keyColumns[column.keyPlace] = name;
  }
  // A table of no columns at all is still a table.
  QString select = QStringLiteral("SELECT ") +
                   (columns.isEmpty() ? QStringLiteral("") : columns.join(QStringLiteral(", "))) +
                   QStringLiteral(" FROM ") + quotedTable;
  if (!keyColumns.empty()) {
    QStringList order;
    for (const auto& [place, name] : keyColumns) order.append(name);
    select += QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
  }
  return select;
}

}  // namespace db
