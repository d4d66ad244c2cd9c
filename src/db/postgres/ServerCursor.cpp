/*
 * Runs a command on the shared session, streams its rows into a RowStore and passes edits on to a
 * row writer. Opening goes in a fixed order: the rows are fetched, the first result sets how they
 * are stored, and only then is the catalog asked for names, origins and a write target. A refresh
 * runs the same text and parameters again with the storage columns already known. Edits first pass
 * the writer, row and column checks, so a refused call reaches neither the server nor the stored
 * rows.
 */
#include "ServerCursor.h"

#include "CopiedRows.h"
#include "ServerError.h"
#include "ServerTypes.h"
#include "ServerValues.h"
#include "ServerWait.h"
#include "db/DatabaseError.h"

namespace db {
namespace {

// Parallel arrays in the form libpq takes them, with one entry per parameter in marker order.
struct SentParameters {
  std::vector<Oid> types;
  std::vector<const char*> values;
};

// The pointers borrow the bytes held in `parameters`, which must therefore stay alive and
// unchanged until the command is sent. A null pointer is how libpq is told of an SQL null; an
// empty text keeps a valid pointer.
SentParameters Sent(const std::vector<ServerValue>& parameters) {
  SentParameters sent;
  for (const ServerValue& parameter : parameters) {
    sent.types.push_back(parameter.type);
    sent.values.push_back(parameter.null ? nullptr : parameter.text.constData());
  }
  return sent;
}

// In single-row mode each result carries one row, hence the fixed row 0. Nulls are asked for
// separately because PQgetvalue gives an empty string for them too. The views point into `row`,
// which has to outlive the call.
void AppendRow(const PGresult* row, ServerRowReader& reader, RowStore& store) {
  reader.append(store, [row](int column) -> std::optional<QByteArrayView> {
    if (PQgetisnull(row, 0, column)) return std::nullopt;
    return QByteArrayView(PQgetvalue(row, 0, column), PQgetlength(row, 0, column));
  });
  store.endAppendedRow();
}

// Integers are written out here, nulls included, so that they keep their integer type. Other kinds
// only choose a column description, and EncodeVariantValue does the encoding from that.
ServerValue ParameterValue(const CommandParameter& parameter) {
  const QVariant& value = parameter.value;
  ServerColumn column;
  switch (parameter.type) {
    case CommandParameter::Type::Integer:
      if (value.isNull()) return ServerValue::Null(server_type::kInt4);
      return ServerValue::Text(server_type::kInt4, QByteArray::number(value.toInt()));
    case CommandParameter::Type::LargeInt:
      if (value.isNull()) return ServerValue::Null(server_type::kInt8);
      return ServerValue::Text(server_type::kInt8, QByteArray::number(value.toLongLong()));
    case CommandParameter::Type::Float:
      column = {ColumnType::Float, server_type::kFloat8, false, false};
      break;
    case CommandParameter::Type::DateTime:
      column = {ColumnType::DateTime, server_type::kTimestamp, false, false};
      break;
    case CommandParameter::Type::Text:
    case CommandParameter::Type::Unknown:
      // Type 0 leaves the server to infer the parameter's type from where the marker stands.
      column = {ColumnType::Unknown, 0, false, false};
      break;
  }
  return EncodeVariantValue(value, column);
}

}  // namespace

std::vector<ServerValue> ServerParameters(const std::vector<CommandParameter>& parameters,
                                          int markerCount) {
  std::vector<ServerValue> values;
  for (int index = 0; index < markerCount; ++index) {
    // Exactly one value per marker: with three markers and two parameters the third is an untyped
    // null, and with one marker the second parameter is ignored.
    values.push_back(index < static_cast<int>(parameters.size()) ? ParameterValue(parameters[index])
                                                                 : ServerValue::Null(0));
  }
  return values;
}

ServerCursor::ServerCursor(SharedSession session, QString text, std::vector<ServerValue> parameters,
                           Reading reading)
    : session_(std::move(session)),
      text_(std::move(text)),
      parameters_(std::move(parameters)),
      reading_(reading),
      store_(std::vector<RowStore::Storage>{}) {
  ResultHandle shape;
  // This also fills storeColumns_ from the first result, as the rows cannot be stored before their
  // types are known.
  store_ = fetch(&shape);
  // The catalog is asked only now: the connection carries one request at a time.
  DescribedServerResult described = DescribeServerResult(*session_, shape.get());
  columns_ = std::move(described.columns);
  // Replaces the columns derived from the result alone with those that also carry what the catalog
  // knows; later refreshes and the writer use these.
  storeColumns_ = std::move(described.storeColumns);
  if (described.target) writer_.emplace(std::move(*described.target), storeColumns_);
}

RowStore ServerCursor::fetch(ResultHandle* shape) {
  // A read: sent once more on a new connection when the first one is lost on the way.
  return session_->reading([&](PGconn* server) {
    // The read may run twice. A shape left from a lost first attempt would stop the second one
    // from describing its columns afresh.
    if (shape) shape->reset();
    return fetchFrom(server, shape);
  });
}

RowStore ServerCursor::fetchFrom(PGconn* server, ResultHandle* shape) {
  if (reading_ == Reading::WholeTableCopy) return CopyAllRows(server, text_, storeColumns_, shape);
  const SentParameters sent = Sent(parameters_);
  // Single-row mode can only be chosen right after sending, before any result is taken; otherwise
  // libpq would collect the whole result in memory.
  if (!PQsendQueryParams(server, text_.toUtf8().constData(), static_cast<int>(sent.types.size()),
                         sent.types.data(), sent.values.data(), nullptr, nullptr, 0) ||
      !PQsetSingleRowMode(server)) {
    ThrowDatabaseError(ConnectionMessage(server));
  }
  // At the open storeColumns_ is still empty, so this store and its reader are placeholders until
  // the first result replaces them. In a refresh they are used as they are.
  RowStore store(ServerStorage(storeColumns_));
  std::optional<ServerRowReader> reader(storeColumns_);
  ResultHandle failure;
  ServerWait wait(server);
  // Every result is taken, also after a failure, so that the connection is ready again.
  while (PGresult* next = wait.nextResult()) {
    ResultHandle result(next);
    const ExecStatusType status = PQresultStatus(result.get());
    const bool succeeded =
        status == PGRES_SINGLE_TUPLE || status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK;
    if (!succeeded) {
      // The first failure is the one reported; later ones are dropped.
      if (!failure) failure = std::move(result);
      continue;
    }
    if (failure) continue;
    // Every result describes the columns, the first row's as well as the end of an empty one;
    // the first read decides how the rows are stored.
    const bool first = shape && !*shape;
    if (first) {
      storeColumns_ = ServerStoreColumns(result.get());
      store = RowStore(ServerStorage(storeColumns_));
      reader.emplace(storeColumns_);
    }
    // The stream ends with a PGRES_TUPLES_OK result that has no rows: two rows arrive as two
    // single tuples and then that empty end, so only single tuples are appended.
    if (status == PGRES_SINGLE_TUPLE) AppendRow(result.get(), *reader, store);
    // Moved only after the row has been appended, since `result` is empty from here on.
    if (first) *shape = std::move(result);
  }
  // Rows that came before the failure are discarded with the local store, so a caller never sees
  // part of a result.
  if (failure) ThrowServerError(server, failure.get());
  store.shrinkToFit();
  return store;
}

// Accepts 0 to rowCount - 1, so an empty cursor refuses every row.
void ServerCursor::checkRow(int row, int rowCount) const {
  if (row < 0 || row >= rowCount) {
    ThrowDatabaseError(
        QStringLiteral("Either BOF or EOF is True, or the current record has been "
                       "deleted. Requested operation requires a current record."));
  }
}

void ServerCursor::checkColumns(const std::vector<ColumnValue>& values) const {
  for (const ColumnValue& value : values) {
    if (value.first < 0 || value.first >= static_cast<int>(columns_.size())) {
      ThrowDatabaseError(
          QStringLiteral("Item cannot be found in the collection corresponding to "
                         "the requested name or ordinal."));
    }
  }
}

// Callers ask for this before checking the row, so a read-only result is reported as such even
// when the row is also out of range.
ServerRowWriter& ServerCursor::writer() {
  if (!writer_) {
    ThrowDatabaseError(QStringLiteral(
        "Current Recordset does not support updating. This may be a limitation of the provider, "
        "or of the selected locktype."));
  }
  return *writer_;
}

void ServerCursor::updateRow(int row, const std::vector<ColumnValue>& changed) {
  ServerRowWriter& rowWriter = writer();
  checkRow(row, store_.rowCount());
  checkColumns(changed);
  rowWriter.update(*session_, store_, row, changed);
}

void ServerCursor::insertRow(int position, const std::vector<ColumnValue>& values) {
  ServerRowWriter& rowWriter = writer();
  // One more than the row count, because inserting after the last row is allowed: with 3 rows,
  // positions 0 to 3 pass and 4 is refused.
  checkRow(position, store_.rowCount() + 1);
  checkColumns(values);
  rowWriter.insert(*session_, store_, position, values);
}

void ServerCursor::deleteRow(int row) {
  ServerRowWriter& rowWriter = writer();
  checkRow(row, store_.rowCount());
  rowWriter.remove(*session_, store_, row);
}

void ServerCursor::refresh() {
  store_ = fetch(nullptr);  // the old rows stay when running the command fails
}

}  // namespace db
