#include "ServerRowWriter.h"

#include <QStringList>
#include <algorithm>

#include "ServerAnswer.h"
#include "ServerTypes.h"
#include "ServerWait.h"
#include "db/api/DatabaseError.h"
#include "db/cursor/ChangeSql.h"
#include "db/cursor/RowChange.h"
#include "db/cursor/RowGuard.h"

namespace db::postgres {
namespace {

const QString kLostNothingStored = QStringLiteral(
    "The connection to the server was lost before the change was stored; nothing was stored, "
    "and the change can be posted again");
const QString kNotKnownYet = QStringLiteral(
    "whether the change was stored is not known yet, because the server cannot be asked now. The "
    "next Post asks the server first and never stores the change twice");
const QString kStillNotKnown = QStringLiteral(
    "Whether the change sent before the connection was lost was stored is still not known: the "
    "server cannot be asked yet. Nothing more was sent; try again later");
const QString kEarlierStored = QStringLiteral(
    "The change sent before the connection was lost was stored after all; refresh to see it. "
    "Nothing more was sent");
const QString kEarlierNotStored = QStringLiteral(
    "The change sent before the connection was lost was not stored. Nothing more was sent; post "
    "again to store this change");
const QString kStoredNotReadBack = QStringLiteral(
    "The change was stored, but it could not be read back (%1); the next Post shows it without "
    "storing it again");
const QString kCannotTell = QStringLiteral(
    "The server started anew before the answer to the change came, and its record of the change's "
    "transaction may now be another's, so whether the change was stored cannot be told. Nothing "
    "more was sent: refresh to see whether it is there before posting it again");
const QString kEarlierCannotTell = QStringLiteral(
    "The server started anew before the answer to the change sent before the connection was lost "
    "came, so whether that change was stored cannot be told. Nothing more was sent: refresh to see "
    "whether it is there before posting again");
const QString kChangeRequest = QStringLiteral("the change");
const QString kStoredRowRequest = QStringLiteral("the read of the changed row");
const QString kRowCheckRequest = QStringLiteral("the check of the row");
const QString kStoredNotShown = QStringLiteral(
    "The new row was stored, but another user changed or deleted it before it could be shown; "
    "cancel and refresh to see it");

// The answer to a "SELECT 1 FROM ..." check.
bool AnyRowFound(const PGresult* rows) {
  return CheckedAnswer(rows, kRowCheckRequest, AnswerShape::AnyRows({server_type::kInt4})).rows() >
         0;
}

// Whether a delete's answer says it deleted the row: "DELETE 1", or "DELETE 0" when another user
// changed or deleted it first. A key finds one row at most.
bool DeletedRow(const PGresult* answer) {
  const QByteArray count = PQcmdTuples(const_cast<PGresult*>(answer));
  if (PQresultStatus(answer) == PGRES_COMMAND_OK && (count == "0" || count == "1")) {
    return count == "1";
  }
  ThrowUnexpectedAnswer(
      kChangeRequest,
      QStringLiteral("%1 rows deleted, where 0 or 1 was expected").arg(ShownValue(count)));
}

// What an answer that told nothing said, after a message that the outcome is not known.
QString WhyNotKnown(const QString& unexpectedAnswer) {
  return unexpectedAnswer.isEmpty() ? QString() : QStringLiteral(" (") + unexpectedAnswer + u')';
}

}  // namespace

ServerRowWriter::ServerRowWriter(SharedSession session, ServerWriteTarget target,
                                 std::vector<ServerColumn> columns)
    : session_(std::move(session)), target_(std::move(target)), columns_(std::move(columns)) {}

ChangeSql<ServerStatement> ServerRowWriter::changeSql() const {
  return ChangeSql<ServerStatement>(target_.quotedTable, target_.columnNames, QuotedServerName);
}

void ServerRowWriter::appendNewValue(ServerStatement& statement, const ColumnValue& value) const {
  statement.parameter(EncodeVariantValue(value.second, columns_[value.first]));
}

void ServerRowWriter::appendGuard(ServerStatement& statement, const RowStore& store, int position,
                                  int column) const {
  const ServerColumn& described = columns_[column];
  const QString name = changeSql().name(column);
  const CellValue original = store.value(position, column);
  if (original.isNull()) {
    statement << name << QStringLiteral(" IS NULL");
    return;
  }
  const bool key = std::find(target_.keyColumns.begin(), target_.keyColumns.end(), column) !=
                   target_.keyColumns.end();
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

void ServerRowWriter::appendWhere(ServerStatement& statement, const RowStore& store, int position,
                                  const std::vector<int>& guardedColumns) const {
  const std::vector<int> columns = GuardedColumns(target_.keyColumns, guardedColumns);
  changeSql().where(statement, columns.size(), [&](ServerStatement& guard, std::size_t index) {
    appendGuard(guard, store, position, columns[index]);
  });
}

namespace {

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

void ServerRowWriter::appendEqualTo(ServerStatement& statement, int column,
                                    const QVariant& value) const {
  const ServerColumn& described = columns_[column];
  ServerValue encoded = EncodeVariantValue(value, described);
  const QString name = changeSql().name(column);
  if (encoded.null) {
    statement << QStringLiteral(" AND ") << name << QStringLiteral(" IS NULL");
  } else if (!described.readAsText || described.comparable) {
    statement << QStringLiteral(" AND ") << name << QStringLiteral(" = ");
    statement.parameter(std::move(encoded));
  }
  // A type without an equality of its own is left to the other columns: the server may write
  // the value it was sent in another text than the one sent.
}

void ServerRowWriter::appendOwnRow(ServerStatement& statement, const RowStore& store, int position,
                                   Kind kind, const std::vector<ColumnValue>& values) const {
  statement << QStringLiteral("SELECT ") << changeSql().columnList() << QStringLiteral(" FROM ")
            << target_.quotedTable << QStringLiteral(" WHERE true");
  const auto changedValue = [&values](int column) {
    return std::find_if(values.begin(), values.end(),
                        [column](const ColumnValue& value) { return value.first == column; });
  };
  if (kind == Kind::Update) {
    for (int column : target_.keyColumns) {
      if (changedValue(column) != values.end()) continue;  // written below with its new value
      statement << QStringLiteral(" AND ");
      appendGuard(statement, store, position, column);
    }
  }
  for (const ColumnValue& value : values) appendEqualTo(statement, value.first, value.second);
}

ServerRowWriter::Change ServerRowWriter::describe(Kind kind, const RowStore& store, int position,
                                                  std::vector<ColumnValue> values) const {
  Change change;
  change.kind = kind;
  change.values = std::move(values);
  if (kind != Kind::Delete) appendOwnRow(change.ownRow, store, position, kind, change.values);
  if (kind != Kind::Insert) {
    for (int column : target_.keyColumns) change.key.push_back(store.value(position, column));
    std::vector<int> changedColumns;
    for (const ColumnValue& value : change.values) changedColumns.push_back(value.first);
    change.asRead << QStringLiteral("SELECT 1 FROM ") << target_.quotedTable;
    appendWhere(change.asRead, store, position, changedColumns);
  }
  return change;
}

bool ServerRowWriter::sameChange(const Change& earlier, const Change& asked) const {
  if (earlier.kind != asked.kind || earlier.values != asked.values ||
      earlier.key.size() != asked.key.size()) {
    return false;
  }
  for (std::size_t index = 0; index < earlier.key.size(); ++index) {
    if (!SameCellValue(earlier.key[index], asked.key[index])) return false;
  }
  return true;
}

bool ServerRowWriter::settleEarlier(ServerSession& session, RowStore& store, int position,
                                    const Change& asked) {
  if (!unsettled_) return false;
  QString unexpectedAnswer;
  ChangeOutcome outcome =
      unsettled_->storedNotShown
          ? ChangeOutcome::Stored
          : SettleTransaction(session, unsettled_->transaction, &unexpectedAnswer);
  if (outcome == ChangeOutcome::Unknown) {
    ThrowDatabaseError(kStillNotKnown + WhyNotKnown(unexpectedAnswer));
  }
  if (outcome == ChangeOutcome::IdCommittedOnALaterRun) {
    const RowVerdict verdict = verdictOfRows(session, *unsettled_);  // keeps it when it fails
    if (verdict == RowVerdict::CannotTell) {
      unsettled_.reset();
      ThrowDatabaseError(kEarlierCannotTell);
    }
    outcome = verdict == RowVerdict::Stored ? ChangeOutcome::Stored : ChangeOutcome::NotStored;
  }
  Change earlier = std::move(*unsettled_);
  unsettled_.reset();
  const bool same = sameChange(earlier, asked);
  if (outcome == ChangeOutcome::NotStored) {
    // The same change goes out as any change; another one waits until the user knows the
    // earlier one was lost.
    if (!same) ThrowDatabaseError(kEarlierNotStored);
    return false;
  }
  if (!same) ThrowDatabaseError(kEarlierStored);
  applyStored(session, store, position, earlier);  // keeps it unsettled when it fails to read
  return true;
}

void ServerRowWriter::send(ServerSession& session, RowStore& store, int position, Change change,
                           const ServerStatement& statement) {
  SentChange sent = statement.sendChange(session);
  change.transaction = sent.transaction;
  change.answer = std::shared_ptr<PGresult>(sent.answer.release(), PQclear);
  switch (sent.outcome) {
    case ChangeOutcome::Stored:
      applyStored(session, store, position, change);
      return;
    case ChangeOutcome::IdCommittedOnALaterRun:
      switch (verdictOfRows(session, change)) {
        case RowVerdict::Stored:
          applyStored(session, store, position, change);
          return;
        case RowVerdict::NotStored:
          ThrowDatabaseError(kLostNothingStored);
        case RowVerdict::CannotTell:
          ThrowDatabaseError(kCannotTell);
      }
      return;
    case ChangeOutcome::NotStored:
      ThrowDatabaseError(kLostNothingStored);
    case ChangeOutcome::Unknown:
      unsettled_ = std::move(change);
      ThrowDatabaseError((sent.silent ? DidNotAnswerText() + QStringLiteral("; ")
                                      : QStringLiteral("The connection to the server was lost; ")) +
                         kNotKnownYet + WhyNotKnown(sent.unexpectedAnswer));
  }
}

// The transaction's id may name another's transaction now, so the rows must say what became of
// the change. A restarted server gives an id out again only when the transaction that had it
// left nothing in the server's log, that is when it was not committed: a row another
// transaction wrote under the change's id proves the change lost.
ServerRowWriter::RowVerdict ServerRowWriter::verdictOfRows(ServerSession& session, Change& change) {
  change.answer.reset();  // the answer that came before the loss says nothing of the commit
  try {
    if (change.kind == Kind::Delete) {
      return rowStillAsRead(session, change) ? RowVerdict::NotStored : RowVerdict::Stored;
    }
    // A new row without values of its own is like any other such row.
    if (change.kind == Kind::Insert && change.values.empty()) return RowVerdict::CannotTell;
    ResultHandle own = rowWrittenBy(session, change);
    const int ownRows = PQntuples(own.get());
    if (ownRows == 1) {
      change.answer = std::shared_ptr<PGresult>(own.release(), PQclear);
      return RowVerdict::Stored;
    }
    if (change.kind == Kind::Update) {
      return rowStillAsRead(session, change) ? RowVerdict::NotStored : RowVerdict::CannotTell;
    }
    return ownRows > 1 || anyRowWrittenBy(session, change) ? RowVerdict::NotStored
                                                           : RowVerdict::CannotTell;
  } catch (const UnexpectedServerAnswer& failure) {
    unsettled_ = change;
    ThrowDatabaseError(QStringLiteral("The connection to the server was lost; ") + kNotKnownYet +
                       WhyNotKnown(failure.Message()));
  } catch (const core::EOleException&) {
    unsettled_ = change;  // the next Post asks again, before it sends anything
    ThrowDatabaseError(QStringLiteral("The connection to the server was lost; ") + kNotKnownYet);
  }
}

template <typename Read>
auto ServerRowWriter::readAnswer(Change& change, Read read) {
  try {
    return read();
  } catch (const UnexpectedServerAnswer& failure) {
    change.answer.reset();  // the next Post reads the row anew
    keepStoredNotShown(change, failure);
  }
}

template <typename Read>
auto ServerRowWriter::readStored(Change& change, Read read) {
  try {
    return read();
  } catch (const core::EOleException& failure) {
    keepStoredNotShown(change, failure);
  }
}

void ServerRowWriter::keepStoredNotShown(Change& change, const core::EOleException& failure) {
  // The server has the change: posting it again must show it, never send it a second time.
  change.storedNotShown = true;
  unsettled_ = change;
  ThrowDatabaseError(kStoredNotReadBack.arg(failure.Message()));
}

void ServerRowWriter::applyStored(ServerSession& session, RowStore& store, int position,
                                  Change& change) {
  if (change.kind == Kind::Delete) {
    const bool deleted = change.answer
                             ? readAnswer(change, [&] { return DeletedRow(change.answer.get()); })
                             : readStored(change, [&] { return !rowStillAsRead(session, change); });
    if (!deleted) ThrowRowNotFound();
    store.removeRow(position);
    return;
  }
  ResultHandle readBack;
  const PGresult* row = change.answer.get();
  if (row) {
    // A key names one row.
    readAnswer(change, [&] { return checkRows(row, kChangeRequest, 1); });
  } else {
    readBack = readStored(change, [&] { return rowWrittenBy(session, change); });
    row = readBack.get();
  }
  if (PQntuples(row) != 1) {
    if (change.kind == Kind::Update) ThrowRowNotFound();
    if (change.answer) ThrowDatabaseError(QStringLiteral("The row was not stored"));
    // Posting it again must not store it twice.
    change.storedNotShown = true;
    unsettled_ = change;
    ThrowDatabaseError(kStoredNotShown);
  }
  if (change.kind == Kind::Update) {
    assignReturnedRow(row, store, position);
  } else {
    appendReturnedRow(row, store);
    store.placeAppendedRow(position);
  }
}

namespace {

ServerValue TransactionIdValue(const TransactionName& transaction) {
  // A row keeps the id of the transaction that wrote it (xmin, the id's low 32 bits) until it is
  // written again.
  return ServerValue::Text(0, QByteArray::number(transaction.id & 0xFFFFFFFF));
}

}  // namespace

ResultHandle ServerRowWriter::rowWrittenBy(ServerSession& session, const Change& change) const {
  ServerStatement statement = change.ownRow;
  statement << QStringLiteral(" AND xmin = ");
  statement.parameter(TransactionIdValue(change.transaction));
  statement << QStringLiteral("::xid");
  ResultHandle rows = statement.run(session);
  checkRows(rows.get(), kStoredRowRequest);
  return rows;
}

bool ServerRowWriter::checkRows(const PGresult* rows, const QString& request, int mostRows) const {
  CheckAnswerColumns(rows, request, ServerTypes(columns_));
  if (PQntuples(rows) > mostRows) {
    ThrowUnexpectedAnswer(request, CountOf(PQntuples(rows), "row", "rows") +
                                       QStringLiteral(" where at most %1 %2 expected")
                                           .arg(mostRows)
                                           .arg(QLatin1String(mostRows == 1 ? "was" : "were")));
  }
  return true;
}

bool ServerRowWriter::anyRowWrittenBy(ServerSession& session, const Change& change) const {
  ServerStatement statement;
  statement << QStringLiteral("SELECT 1 FROM ") << target_.quotedTable
            << QStringLiteral(" WHERE xmin = ");
  statement.parameter(TransactionIdValue(change.transaction));
  statement << QStringLiteral("::xid LIMIT 1");
  return AnyRowFound(statement.run(session).get());
}

bool ServerRowWriter::rowStillAsRead(ServerSession& session, const Change& change) const {
  return AnyRowFound(change.asRead.run(session).get());
}

void ServerRowWriter::update(RowStore& store, int position,
                             const std::vector<ColumnValue>& changed) {
  ServerSession& session = *session_;
  const std::vector<ColumnValue> values = DistinctColumns(changed);
  if (values.empty()) return;
  const Change change = describe(Kind::Update, store, position, values);
  if (settleEarlier(session, store, position, change)) return;
  ServerStatement statement;
  const ChangeSql<ServerStatement> sql = changeSql();
  sql.update(statement, values, [this](ServerStatement& statement, const ColumnValue& value) {
    appendNewValue(statement, value);
  });
  std::vector<int> changedColumns;
  for (const ColumnValue& value : values) changedColumns.push_back(value.first);
  appendWhere(statement, store, position, changedColumns);
  sql.returning(statement);
  send(session, store, position, change, statement);
}

void ServerRowWriter::insert(RowStore& store, int position,
                             const std::vector<ColumnValue>& values) {
  ServerSession& session = *session_;
  const std::vector<ColumnValue> distinct = DistinctColumns(values);
  const Change change = describe(Kind::Insert, store, position, distinct);
  if (settleEarlier(session, store, position, change)) return;
  ServerStatement statement;
  const ChangeSql<ServerStatement> sql = changeSql();
  sql.insert(statement, distinct, [this](ServerStatement& statement, const ColumnValue& value) {
    appendNewValue(statement, value);
  });
  sql.returning(statement);
  send(session, store, position, change, statement);
}

void ServerRowWriter::remove(RowStore& store, int position) {
  ServerSession& session = *session_;
  const Change change = describe(Kind::Delete, store, position, {});
  if (settleEarlier(session, store, position, change)) return;
  std::vector<int> everyColumn(target_.columnNames.size());
  for (std::size_t column = 0; column < everyColumn.size(); ++column) {
    everyColumn[column] = static_cast<int>(column);
  }
  ServerStatement statement;
  changeSql().remove(statement);
  // Guarded by every value read, so that a row someone else has just changed is not deleted.
  appendWhere(statement, store, position, everyColumn);
  send(session, store, position, change, statement);
}

}  // namespace db::postgres
