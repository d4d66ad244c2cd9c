#pragma once

#include <sqlite3.h>

#include <QString>
#include <optional>
#include <vector>

namespace db::sqlite {

// What the database says about one table or view: enough to know how rows of it are found again.
struct TableSchema {
  struct Column {
    QString name;
    QString declaredType;
    int primaryKeyIndex = 0;  // 1-based place in the primary key; 0 when not part of it
  };

  QString schemaName;  // "main", or an attached database
  QString name;        // as created
  bool isView = false;
  bool hasRowid = false;  // an ordinary table, not a view or a WITHOUT ROWID table
  std::vector<Column> columns;

  // The primary key's columns in key order; empty when the table declares none.
  std::vector<const Column*> primaryKey() const;
  // The column that is another name for the rowid: a lone INTEGER PRIMARY KEY; null if none.
  const Column* rowidAlias() const;
  // A name that reaches the rowid and no column ("rowid", "_rowid_" or "oid"); empty if none.
  QString freeRowidName() const;
  const Column* column(const QString& name) const;
};

// Reads the schema of a table or view, looked up without regard to letter case; nothing when
// there is no such table or view.
std::optional<TableSchema> LoadTableSchema(sqlite3* database, const QString& schemaName,
                                           const QString& tableName);

}  // namespace db::sqlite
