/*
 * Combines what SQLite reports about each column of a prepared statement with the schema of the
 * table the column was read from. DescribeResult takes a column's origin, looks its table up in a
 * cache that lives for this one call, and has Describe merge declared type, key and rowid facts.
 * Meanwhile it tracks whether a single table supplied all the columns. Names follow in a second
 * pass, as making them unique needs the whole list.
 */
#include "ResultColumns.h"

#include <QStringList>
#include <map>
#include <utility>

#include "DeclaredType.h"
#include "db/values/ColumnNames.h"

namespace db::sqlite {
namespace {

// SQLite returns null where a column has no such text, as for the origin of an expression; that
// becomes an empty string.
QString Text16(const void* text) {
  return text ? QString::fromUtf16(static_cast<const char16_t*>(text)) : QString();
}

struct ColumnOrigin {
  QString schema;  // the database name: "main" or an attached one
  QString table;
  QString column;
};

ColumnOrigin OriginOf(sqlite3_stmt* statement, int index) {
  return {Text16(sqlite3_column_database_name16(statement, index)),
          Text16(sqlite3_column_table_name16(statement, index)),
          Text16(sqlite3_column_origin_name16(statement, index))};
}

// Each table a result reads from, loaded once.
class SchemaCache {
 public:
  explicit SchemaCache(sqlite3* database) : database_(database) {}

  const TableSchema* find(const ColumnOrigin& origin) {
    // The schema is part of the key because an attached database may have a table of the same name
    // as one in main.
    const auto key = std::make_pair(origin.schema, origin.table);
    auto found = tables_.find(key);
    if (found == tables_.end()) {
      found = tables_.emplace(key, LoadTableSchema(database_, origin.schema, origin.table)).first;
    }
    // A lookup that found nothing is cached too and yields null. Map entries do not move as others
    // are added, so the pointers stay valid and one table always gives the same pointer.
    return found->second ? &*found->second : nullptr;
  }

 private:
  sqlite3* database_;
  std::map<std::pair<QString, QString>, std::optional<TableSchema>> tables_;
};

ColumnDescription Describe(sqlite3_stmt* statement, int index, const ColumnOrigin& origin,
                           const TableSchema* table) {
  ColumnDescription description;
  const DeclaredTypeDescription declared =
      DescribeDeclaredType(Text16(sqlite3_column_decltype16(statement, index)));
  description.type = declared.type;
  description.size = declared.size;
  description.precision = declared.precision;
  description.scale = declared.scale;
  description.originTable = origin.table;
  description.originColumn = origin.column;
  const TableSchema::Column* column = table ? table->column(origin.column) : nullptr;
  if (column) {
    description.key = column->primaryKeyIndex > 0;
    if (column == table->rowidAlias()) {
      description.type = ColumnType::AutoInc;
      description.autoIncrement = true;
    }
  }
  return description;
}

}  // namespace

DescribedResult DescribeResult(sqlite3_stmt* statement, int columnCount) {
  SchemaCache schemas(sqlite3_db_handle(statement));
  DescribedResult result;
  QStringList reportedNames;
  const TableSchema* commonTable = nullptr;
  bool oneTable = columnCount > 0;
  for (int index = 0; index < columnCount; ++index) {
    const ColumnOrigin origin = OriginOf(statement, index);
    const TableSchema* table = origin.table.isEmpty() ? nullptr : schemas.find(origin);
    result.columns.push_back(Describe(statement, index, origin, table));
    reportedNames.append(Text16(sqlite3_column_name16(statement, index)));
    // Comparing pointers is enough, as the cache holds each table once. For columns from a, b, a
    // the flag drops at the second and nothing raises it again.
    if (!table || (commonTable && commonTable != table)) oneTable = false;
    commonTable = table;
  }
  const QStringList names = UniqueColumnNames(reportedNames);
  for (int index = 0; index < columnCount; ++index) result.columns[index].name = names[index];
  // Copied, since the cache that owns the schema ends with this call.
  if (oneTable && commonTable) result.sourceTable = *commonTable;
  return result;
}

ColumnType TypeFromValueKind(CellValue::Kind kind) {
  switch (kind) {
    case CellValue::Kind::Integer:
      return ColumnType::LargeInt;
    case CellValue::Kind::Real:
      return ColumnType::Float;
    case CellValue::Kind::Text:
      return ColumnType::Memo;
    case CellValue::Kind::Null:
      break;
  }
  return ColumnType::Unknown;
}

}  // namespace db::sqlite
