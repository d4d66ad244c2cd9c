/*
 * Builds the UPDATE, INSERT or DELETE for one row, runs it on the session and brings the row store
 * into line. Names are quoted into the text, while values travel as parameters. The statement
 * takes its guards from the store's old values, so the store is changed last, after the server has
 * reported exactly one row; a failure throws before that. Columns are addressed throughout by
 * their number in the result.
 */
#include "ServerRowWriter.h"

#include <QStringList>
#include <algorithm>

#include "ServerTypes.h"
#include "db/DatabaseError.h"
#include "db/RowChange.h"

namespace db {
// Both lists are read with the same index: columns[2] must describe the column named by
// target.columnNames[2].
ServerRowWriter::ServerRowWriter(ServerWriteTarget target, std::vector<ServerColumn> columns)
    : target_(std::move(target)), columns_(std::move(columns)) {}

// Lists the columns in result order, so the returned row can be read by the same ServerColumn list
// as the store's rows.
QString ServerRowWriter::returningClause() const {
  QStringList names;
  for (const QString& name : target_.columnNames) names.append(QuotedServerName(name));
  return QStringLiteral(" RETURNING ") + names.join(QStringLiteral(", "));
}

// Adds one condition that holds while the server's value is still the one read. The form depends
// on how much of the value the store kept.
void ServerRowWriter::appendGuard(ServerStatement& statement, const RowStore& store, int position,
                                  int column) const {
  const ServerColumn& described = columns_[column];
  const QString name = QuotedServerName(target_.columnNames[column]);
  const CellValue original = store.value(position, column);
  // "= NULL" is not true for any row in SQL, so a null needs its own test.
  if (original.isNull()) {
    statement << name << QStringLiteral(" IS NULL");
    return;
  }
  // Key columns skip the round() and concat() forms below: the primary key's index serves a
  // comparison with the bare column, not one with a function of it.
  const bool key = std::find(target_.keyColumns.begin(), target_.keyColumns.end(), column) !=
                   target_.keyColumns.end();
  // With 1.23456 on the server and 1.2346 read, a plain "=" would find no row and report an
  // unchanged row as gone; round(1.23456, 4) gives 1.2346 and matches.
  if (described.type == ColumnType::BCD && !described.exactDecimal &&
      original.kind == CellValue::Kind::Integer && !key) {
    // Digits past the fourth were rounded away on reading; compare what was read.
    statement << QStringLiteral("round(") << name << QStringLiteral(", 4) = ");
    statement.parameter(EncodeCellValue(original, described));
  } else if (described.readAsText && !described.comparable && !key) {
    // A type without an equality of its own (json, xml, point, arrays) is compared by the
    // server's own text of it, which concat() writes as a result does; a cast to text may write
    // another (a boolean's 'true' for 't').
    statement << QStringLiteral("concat(") << name << QStringLiteral(") = ");
    statement.parameter(EncodeCellValue(original, described));
  } else {
    // In the column's own type, from the server's own text where the row store keeps it: a
    // timestamp to the microsecond with its offset.
    const CellValue exactText = described.exactTextColumn >= 0
                                    ? store.value(position, described.exactTextColumn)
                                    : CellValue();
    statement << name << QStringLiteral(" = ");
    statement.parameter(GuardValue(original, exactText, described));
  }
}

// The key comes first and a guarded column already in it is not repeated: key {0} with guards {2,
// 0} tests columns 0 and 2. A target from FindTarget has at least one key column, so the condition
// is not empty.
void ServerRowWriter::appendWhere(ServerStatement& statement, const RowStore& store, int position,
                                  const std::vector<int>& guardedColumns) const {
  std::vector<int> columns = target_.keyColumns;
  for (int column : guardedColumns) {
    if (std::find(columns.begin(), columns.end(), column) == columns.end()) {
      columns.push_back(column);
    }
  }
  statement << QStringLiteral(" WHERE ");
  for (std::size_t index = 0; index < columns.size(); ++index) {
    if (index > 0) statement << QStringLiteral(" AND ");
    appendGuard(statement, store, position, columns[index]);
  }
}

namespace {

// Reads row 0, the one row a change returns. The views point into `result`, which must stay alive
// while they are used. A null gives nullopt, which keeps it apart from an empty text.
auto ReturnedText(const PGresult* result) {
  return [result](int column) -> std::optional<QByteArrayView> {
    if (PQgetisnull(result, 0, column)) return std::nullopt;
    return QByteArrayView(PQgetvalue(result, 0, column), PQgetlength(result, 0, column));
  };
}

}  // namespace

void ServerRowWriter::assignReturnedRow(const PGresult* result, RowStore& store,
                                        int position) const {
  ServerRowReader(columns_).assign(store, position, ReturnedText(result));
}

void ServerRowWriter::appendReturnedRow(const PGresult* result, RowStore& store) const {
  ServerRowReader(columns_).append(store, ReturnedText(result));
}

// Changing column 2 of a row keyed by column 0 sets column 2 where column 0 and column 2 still
// have their old values. The old key is used even when the key itself is being changed.
void ServerRowWriter::update(ServerSession& session, RowStore& store, int position,
                             const std::vector<ColumnValue>& changed) {
  const std::vector<ColumnValue> values = DistinctColumns(changed);
  // An UPDATE with nothing after SET is not valid SQL, so no changes means no request.
  if (values.empty()) return;
  ServerStatement statement;
  statement << QStringLiteral("UPDATE ") << target_.quotedTable << QStringLiteral(" SET ");
  // Serves twice: being empty marks the first assignment, which takes no comma, and the full list
  // becomes the guards.
  std::vector<int> changedColumns;
  for (const ColumnValue& value : values) {
    if (!changedColumns.empty()) statement << QStringLiteral(", ");
    statement << QuotedServerName(target_.columnNames[value.first]) << QStringLiteral(" = ");
    statement.parameter(EncodeVariantValue(value.second, columns_[value.first]));
    changedColumns.push_back(value.first);
  }
  appendWhere(statement, store, position, changedColumns);
  statement << returningClause();
  const ResultHandle result = statement.run(session);
  // No row back means the key is gone or a guarded value differs; the store still holds the old
  // row.
  if (PQntuples(result.get()) != 1) ThrowRowNotFound();
  assignReturnedRow(result.get(), store, position);
}

// Columns without a given value are left out of the statement, so the server fills in their
// defaults, and the returned row brings these into the store.
void ServerRowWriter::insert(ServerSession& session, RowStore& store, int position,
                             const std::vector<ColumnValue>& values) {
  const std::vector<ColumnValue> distinct = DistinctColumns(values);
  ServerStatement statement;
  statement << QStringLiteral("INSERT INTO ") << target_.quotedTable;
  // PostgreSQL does not accept an empty column list, so a row without values needs this form.
  if (distinct.empty()) {
    statement << QStringLiteral(" DEFAULT VALUES");
  } else {
    QStringList names;
    for (const ColumnValue& value : distinct) {
      names.append(QuotedServerName(target_.columnNames[value.first]));
    }
    statement << QStringLiteral(" (") << names.join(QStringLiteral(", "))
              << QStringLiteral(") VALUES (");
    for (std::size_t index = 0; index < distinct.size(); ++index) {
      if (index > 0) statement << QStringLiteral(", ");
      statement.parameter(
          EncodeVariantValue(distinct[index].second, columns_[distinct[index].first]));
    }
    statement << QStringLiteral(")");
  }
  statement << returningClause();
  const ResultHandle result = statement.run(session);
  // An INSERT can succeed and store nothing, for instance when a trigger on the table drops the
  // row.
  if (PQntuples(result.get()) != 1) ThrowDatabaseError(QStringLiteral("The row was not stored"));
  // The row goes in at the end first and is then moved to the position asked for.
  appendReturnedRow(result.get(), store);
  store.placeAppendedRow(position);
}

void ServerRowWriter::remove(ServerSession& session, RowStore& store, int position) {
  std::vector<int> everyColumn(target_.columnNames.size());
  for (std::size_t column = 0; column < everyColumn.size(); ++column) {
    everyColumn[column] = static_cast<int>(column);
  }
  ServerStatement statement;
  statement << QStringLiteral("DELETE FROM ") << target_.quotedTable;
  // Guarded by every value read, so that a row someone else has just changed is not deleted.
  appendWhere(statement, store, position, everyColumn);
  const ResultHandle result = statement.run(session);
  // Without RETURNING there are no rows to count, so the number comes from the command's own tag,
  // which libpq gives as text.
  if (QByteArray(PQcmdTuples(result.get())) != "1") ThrowRowNotFound();
  store.removeRow(position);
}

}  // namespace db
