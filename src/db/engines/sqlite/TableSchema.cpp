#include "TableSchema.h"

#include <algorithm>

#include "SqliteStatement.h"

namespace db::sqlite {

std::vector<const TableSchema::Column*> TableSchema::primaryKey() const {
  std::vector<const Column*> key;
  for (const Column& candidate : columns) {
    if (candidate.primaryKeyIndex > 0) key.push_back(&candidate);
  }
  // Columns come in table order, not key order: for columns a, b with PRIMARY KEY (b, a), the
  // result is b, a.
  std::sort(key.begin(), key.end(), [](const Column* left, const Column* right) {
    return left->primaryKeyIndex < right->primaryKeyIndex;
  });
  return key;
}

const TableSchema::Column* TableSchema::rowidAlias() const {
  const std::vector<const Column*> key = primaryKey();
  if (!hasRowid || key.size() != 1) return nullptr;
  // The type must be exactly INTEGER, in any letter case: an INT PRIMARY KEY is an ordinary column
  // beside the rowid.
  if (key.front()->declaredType.compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) != 0) {
    return nullptr;
  }
  return key.front();
}

QString TableSchema::freeRowidName() const {
  if (!hasRowid) return QString();
  // A column of the same name hides the rowid, so a table with a column "RowID" gets "_rowid_".
  for (const char* name : {"rowid", "_rowid_", "oid"}) {
    if (!column(QLatin1String(name))) return QLatin1String(name);
  }
  return QString();
}

const TableSchema::Column* TableSchema::column(const QString& name) const {
  for (const Column& candidate : columns) {
    if (candidate.name.compare(name, Qt::CaseInsensitive) == 0) return &candidate;
  }
  return nullptr;
}

std::optional<TableSchema> LoadTableSchema(sqlite3* database, const QString& schemaName,
                                           const QString& tableName) {
  // The order puts main first, as the comparison gives 0 for it and 1 for others, and just the
  // first match is used. The wr column is 1 for a WITHOUT ROWID table.
  StatementHandle list = PrepareStatement(
      database, QStringLiteral("SELECT schema, name, type, wr FROM pragma_table_list(?1) "
                               "WHERE (?2 = '' OR schema = ?2) AND type IN ('table', 'view') "
                               "ORDER BY schema <> 'main'"));
  BindText(list.get(), 1, tableName);
  BindText(list.get(), 2, schemaName);
  if (!StepRow(list.get())) return std::nullopt;
  TableSchema found;
  found.schemaName = ColumnText(list.get(), 0);
  found.name = ColumnText(list.get(), 1);
  found.isView = ColumnText(list.get(), 2) == QLatin1String("view");
  found.hasRowid = !found.isView && sqlite3_column_int(list.get(), 3) == 0;
  list.reset();

  StatementHandle info = PrepareStatement(
      database, QStringLiteral("SELECT name, type, pk FROM pragma_table_info(?1, ?2)"));
  // The name and schema found above, so that both queries describe the same object.
  BindText(info.get(), 1, found.name);
  BindText(info.get(), 2, found.schemaName);
  while (StepRow(info.get())) {
    found.columns.push_back(
        {ColumnText(info.get(), 0), ColumnText(info.get(), 1), sqlite3_column_int(info.get(), 2)});
  }
  return found;
}

}  // namespace db::sqlite
