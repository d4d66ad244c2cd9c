#include "WholeTableSelect.h"

#include <QStringList>
#include <map>

#include "ServerStatement.h"
#include "ServerTypes.h"

namespace db {
namespace {

// The table is found as the select would find it (regclass follows the search path), so a
// missing one fails with the same message.
constexpr const char* kColumnsQuery =
    "SELECT a.attname, array_position(i.indkey::int2[], a.attnum) "
    "FROM pg_attribute a LEFT JOIN pg_index i ON i.indrelid = a.attrelid AND i.indisprimary "
    "WHERE a.attrelid = $1::regclass AND a.attnum > 0 AND NOT a.attisdropped ORDER BY a.attnum";

}  // namespace

QString WholeTableSelect(ServerSession& session, const QString& tableName) {
  const QString quotedTable = QuotedServerName(tableName);
  const ResultHandle result =
      RunWithValues(session, QString::fromLatin1(kColumnsQuery),
                    {ServerValue::Text(server_type::kText, quotedTable.toUtf8())});
  QStringList columns;
  std::map<int, QString> keyColumns;  // by place in the key
  for (int row = 0; row < PQntuples(result.get()); ++row) {
    const QString name = QuotedServerName(QString::fromUtf8(PQgetvalue(result.get(), row, 0)));
    columns.append(name);
    if (!PQgetisnull(result.get(), row, 1)) {
      keyColumns[QByteArray(PQgetvalue(result.get(), row, 1)).toInt()] = name;
    }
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
