/*
 * Chooses the select list by preparing a select of every column and keeping, in the order SQLite
 * reports them, those that are wanted or belong to the primary key.
 */
#include "ColumnsToRead.h"

#include "SqliteStatement.h"

namespace db::sqlite {

QString ColumnsToRead(sqlite3* database, const QString& tableName, const TableSchema* table,
                      const QStringList& wanted) {
  const QString everyColumn = QStringLiteral("*");
  if (wanted.isEmpty() || !table) return everyColumn;
  // The columns as "*" reads them, generated ones included; prepared only, never run.
  const StatementHandle star =
      PrepareStatement(database, QStringLiteral("SELECT * FROM ") + QuotedIdentifier(tableName));
  QStringList chosen;
  bool namesAny = false;
  for (int column = 0; column < sqlite3_column_count(star.get()); ++column) {
    const QString name =
        QString::fromUtf16(static_cast<const char16_t*>(sqlite3_column_name16(star.get(), column)));
    const bool named = wanted.contains(name, Qt::CaseInsensitive);
    // A key column does not set this: when the wanted names match nothing, `chosen` holds just the
    // key and is dropped for "*".
    namesAny = namesAny || named;
    const TableSchema::Column* described = table->column(name);
    if (named || (described && described->primaryKeyIndex > 0)) {
      chosen.append(QuotedIdentifier(name));
    }
  }
  return namesAny ? chosen.join(QStringLiteral(", ")) : everyColumn;
}

}  // namespace db::sqlite
