#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "db/api/Cursor.h"

namespace db {

// The text of a row change's statements, which every engine writes alike: the column lists, the
// SET list, the WHERE guard and the RETURNING list. An engine brings its statement type (text
// taken with <<), its quoting of names, and writes each value's marker itself, since each engine
// numbers and binds markers its own way.
template <typename Statement>
class ChangeSql {
 public:
  using QuoteName = QString (*)(const QString& name);

  // `quotedTable` as the engine writes it; `columnNames` the table column behind each column of
  // the row, kept by reference.
  ChangeSql(QString quotedTable, const std::vector<QString>& columnNames, QuoteName quote)
      : quotedTable_(std::move(quotedTable)), columnNames_(columnNames), quote_(quote) {}

  // The quoted name of one column.
  QString name(int column) const { return quote_(columnNames_[column]); }

  // "a, b, c": every column of the row.
  QString columnList() const {
    QStringList names;
    for (const QString& name : columnNames_) names.append(quote_(name));
    return names.join(QStringLiteral(", "));
  }

  // "INSERT INTO t (a, b) VALUES (m, m)", or "INSERT INTO t DEFAULT VALUES" without values;
  // `writeValue(statement, value)` writes each value's marker.
  template <typename WriteValue>
  void insert(Statement& statement, const std::vector<ColumnValue>& values,
              WriteValue writeValue) const {
    statement << QStringLiteral("INSERT INTO ") << quotedTable_;
    if (values.empty()) {
      statement << QStringLiteral(" DEFAULT VALUES");
      return;
    }
    QStringList names;
    for (const ColumnValue& value : values) names.append(name(value.first));
    statement << QStringLiteral(" (") << names.join(QStringLiteral(", "))
              << QStringLiteral(") VALUES (");
    for (std::size_t index = 0; index < values.size(); ++index) {
      if (index > 0) statement << QStringLiteral(", ");
      writeValue(statement, values[index]);
    }
    statement << QStringLiteral(")");
  }

  // "UPDATE t SET a = m, b = m"; `writeValue` as for insert().
  template <typename WriteValue>
  void update(Statement& statement, const std::vector<ColumnValue>& values,
              WriteValue writeValue) const {
    statement << QStringLiteral("UPDATE ") << quotedTable_ << QStringLiteral(" SET ");
    for (std::size_t index = 0; index < values.size(); ++index) {
      if (index > 0) statement << QStringLiteral(", ");
      statement << name(values[index].first) << QStringLiteral(" = ");
      writeValue(statement, values[index]);
    }
  }

  // "DELETE FROM t".
  void remove(Statement& statement) const {
    statement << QStringLiteral("DELETE FROM ") << quotedTable_;
  }

  // " WHERE g AND g": `writeGuard(statement, position)` writes the guard of the `position`-th
  // of the guarded columns.
  template <typename WriteGuard>
  void where(Statement& statement, std::size_t guardCount, WriteGuard writeGuard) const {
    statement << QStringLiteral(" WHERE ");
    for (std::size_t index = 0; index < guardCount; ++index) {
      if (index > 0) statement << QStringLiteral(" AND ");
      writeGuard(statement, index);
    }
  }

  // " RETURNING a, b, c": the row as the change left it.
  void returning(Statement& statement) const {
    statement << QStringLiteral(" RETURNING ") << columnList();
  }

 private:
  QString quotedTable_;
  const std::vector<QString>& columnNames_;
  QuoteName quote_;
};

}  // namespace db
