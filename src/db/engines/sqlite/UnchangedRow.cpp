#include "UnchangedRow.h"

#include <QStringList>
#include <algorithm>
#include <new>

#include "BoundSql.h"
#include "RowFetcher.h"
#include "SqliteStatement.h"
#include "ValueDecoding.h"
#include "db/cursor/RowGuard.h"

namespace db::sqlite {
namespace {

bool IsIntegerType(ColumnType type) {
  return type == ColumnType::SmallInt || type == ColumnType::Integer ||
         type == ColumnType::LargeInt || type == ColumnType::Word || type == ColumnType::AutoInc;
}

// Appends " AND" a condition that the row holding `held` in `column` surely passes, so that the
// key's index narrows the rows read again; the decoded comparison then decides. Written only where
// the held value says exactly what is stored: an integer of an integer column, or a text of a text
// column that decoding did not repair (no U+FFFD).
void AppendCandidateCondition(BoundSql& sql, const QString& column, ColumnType type,
                              const CellValue& held) {
  switch (held.kind) {
    case CellValue::Kind::Null:
      sql << QStringLiteral(" AND ") << column << QStringLiteral(" IS NULL");
      break;
    case CellValue::Kind::Integer:
      if (!IsIntegerType(type)) break;
      sql << QStringLiteral(" AND ") << column << QStringLiteral(" = ");
      sql.marker([value = held.integer](sqlite3_stmt* statement, int index) {
        sqlite3_bind_int64(statement, index, value);
      });
      break;
    case CellValue::Kind::Text:
      if (StorageFor(type) != RowStore::Storage::Text ||
          held.text.contains(QChar::ReplacementCharacter)) {
        break;
      }
      // A number or a blob in a text column is read as text: every stored value that is not text
      // passes.
      sql << QStringLiteral(" AND (") << column << QStringLiteral(" = ");
      sql.marker([text = held.text.toString()](sqlite3_stmt* statement, int index) {
        BindText(statement, index, text);
      });
      sql << QStringLiteral(" OR typeof(") << column << QStringLiteral(") <> 'text')");
      break;
    case CellValue::Kind::Real:
      break;
  }
}

// Every column in its place, but only the guarded ones read: of the others only the kind of value
// is asked for, which SQLite tells without reading the value, so that a large one the change does
// not touch is left where it is, and a column another program took away still fails the change
// with "no such column".
BoundSql CandidateQuery(const WriteTarget& target, const std::vector<ColumnType>& storeTypes,
                        const RowStore& store, int position,
                        const std::vector<int>& guardedColumns) {
  QStringList columns;
  for (int column = 0; column < static_cast<int>(target.columnNames.size()); ++column) {
    const bool guarded =
        std::find(guardedColumns.begin(), guardedColumns.end(), column) != guardedColumns.end();
    const QString name = QuotedIdentifier(target.columnNames[column]);
    columns.append(guarded ? name : QStringLiteral("typeof(%1)").arg(name));
  }
  BoundSql sql;
  sql << QStringLiteral("SELECT ") << columns.join(QStringLiteral(", ")) << QStringLiteral(" FROM ")
      << target.quotedTable();
  sql << QStringLiteral(" WHERE 1");
  for (int column : target.identityColumns) {
    AppendCandidateCondition(sql, QuotedIdentifier(target.columnNames[column]), storeTypes[column],
                             store.value(position, column));
  }
  return sql;
}

// Copied before any value of the row is decoded: reading a value as text may change how the
// statement reports it.
StoredKey KeyOfCurrentRow(sqlite3_stmt* statement, const std::vector<int>& identityColumns) {
  StoredKey key;
  for (int column : identityColumns) {
    key.emplace_back(sqlite3_value_dup(sqlite3_column_value(statement, column)));
    if (!key.back()) throw std::bad_alloc();
  }
  return key;
}

}  // namespace

std::optional<StoredKey> FindUnchangedRow(sqlite3* database, const WriteTarget& target,
                                          const std::vector<ColumnType>& storeTypes,
                                          const RowStore& store, int position,
                                          const std::vector<int>& guardedColumns) {
  StatementHandle statement =
      CandidateQuery(target, storeTypes, store, position, guardedColumns).prepare(database);
  RowStore fresh(StorageFor(storeTypes));
  std::optional<StoredKey> found;
  while (StepRow(statement.get())) {
    StoredKey key = KeyOfCurrentRow(statement.get(), target.identityColumns);
    fresh.clear();
    AppendCurrentRow(statement.get(), storeTypes, fresh);
    fresh.endAppendedRow();
    if (!RowStillHolds(store, position, fresh, 0, guardedColumns)) continue;
    if (found) return std::nullopt;  // two rows read alike: neither is surely the one read
    found = std::move(key);
  }
  return found;
}

}  // namespace db::sqlite
