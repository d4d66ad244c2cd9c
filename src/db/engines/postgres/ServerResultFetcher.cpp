#include "ServerResultFetcher.h"

#include "CopiedRows.h"
#include "PagedServerRead.h"
#include "ServerAnswer.h"
#include "ServerError.h"
#include "ServerRowWriter.h"
#include "ServerValues.h"
#include "ServerWait.h"
#include "db/api/DatabaseError.h"

namespace db::postgres {
namespace {

struct SentParameters {
  std::vector<Oid> types;
  std::vector<const char*> values;
};

SentParameters Sent(const std::vector<ServerValue>& parameters) {
  SentParameters sent;
  for (const ServerValue& parameter : parameters) {
    sent.types.push_back(parameter.type);
    sent.values.push_back(parameter.null ? nullptr : parameter.text.constData());
  }
  return sent;
}

void AppendRow(const PGresult* row, ServerRowReader& reader, RowStore& store) {
  reader.append(store, [row](int column) -> std::optional<QByteArrayView> {
    if (PQgetisnull(row, 0, column)) return std::nullopt;
    return QByteArrayView(PQgetvalue(row, 0, column), PQgetlength(row, 0, column));
  });
  store.endAppendedRow();
}

}  // namespace

ServerResultFetcher::ServerResultFetcher(SharedSession session, QString text,
                                         std::vector<ServerValue> parameters, Reading reading)
    : session_(std::move(session)),
      text_(std::move(text)),
      parameters_(std::move(parameters)),
      reading_(reading) {}

ServerResultFetcher::ServerResultFetcher(SharedSession session, WholeTableRead read)
    : ServerResultFetcher(std::move(session), read.select, {}, Reading::WholeTableCopy) {
  if (!read.pagingKey.isEmpty()) paged_ = std::move(read);
}

std::unique_ptr<FetchedRows> ServerResultFetcher::fetch() {
  if (reading_ == Reading::WholeTableCopy) return copyInBackground();
  if (described_) return std::make_unique<FetchedRows>(fetchRows(nullptr));
  ResultHandle shape;
  RowStore store = fetchRows(&shape);
  // The catalog is asked only now: the connection carries one request at a time.
  describe(shape.get());
  return std::make_unique<FetchedRows>(std::move(store));
}

void ServerResultFetcher::describe(const PGresult* shape) {
  DescribedServerResult described = DescribeServerResult(*session_, shape);
  columns_ = std::move(described.columns);
  storeColumns_ = std::move(described.storeColumns);
  target_ = std::move(described.target);
  described_ = true;
  if (paged_) {
    for (int column = 0; column < static_cast<int>(columns_.size()); ++column) {
      if (columns_[column].originColumn == paged_->pagingKeyName) keyColumn_ = column;
    }
  }
}

std::unique_ptr<FetchedRows> ServerResultFetcher::copyInBackground() {
  // What the copy finds of the result, read here once its first rows are in.
  struct Copied {
    std::vector<ServerColumn> columns;
    ResultHandle shape;
  };
  auto copied = std::make_shared<Copied>();
  copied->columns = storeColumns_;
  const bool describing = !described_;
  auto fetch = [login = session_->login(), select = text_, paged = paged_, copied,
                describing](RowSink& sink) {
    ResultHandle* shape = describing ? &copied->shape : nullptr;
    if (paged) return CopyTableInPages(login, *paged, copied->columns, shape, sink);
    ConnectionHandle server = OpenFetchConnection(login);
    CopyRowsInto(server.get(), select, copied->columns, shape, sink);
  };
  try {
    auto rows = std::make_unique<FetchedRows>(std::move(fetch));
    if (describing) describe(copied->shape.get());
    return rows;
  } catch (const core::EOleException&) {
    // Perhaps a table was changed under the command: the next command describes it anew.
    session_->tables().clear();
    throw;
  }
}

std::unique_ptr<ChangeWriter> ServerResultFetcher::makeChangeWriter() {
  if (!target_) return nullptr;
  return std::make_unique<ServerRowWriter>(session_, *target_, storeColumns_);
}

RowStore ServerResultFetcher::fetchRows(ResultHandle* shape) {
  try {
    // A read: sent once more on a new connection when the first one is lost on the way.
    return session_->reading([&](PGconn* server) {
      if (shape) shape->reset();
      return fetchFrom(server, shape);
    });
  } catch (const core::EOleException&) {
    // Perhaps a table was changed under the command: the next command describes it anew.
    session_->tables().clear();
    throw;
  }
}

RowStore ServerResultFetcher::fetchFrom(PGconn* server, ResultHandle* shape) {
  const SentParameters sent = Sent(parameters_);
  if (!QueueSettings(server) ||
      !PQsendQueryParams(server, text_.toUtf8().constData(), static_cast<int>(sent.types.size()),
                         sent.types.data(), sent.values.data(), nullptr, nullptr, 0) ||
      !PQpipelineSync(server)) {
    ThrowDatabaseError(ConnectionMessage(server));
  }
  RowStore store(ServerStorage(storeColumns_));
  std::optional<ServerRowReader> reader(storeColumns_);
  ServerWait wait(server);
  ResultHandle failure = TakeSettingsAnswer(wait);
  // The command is the pipeline's current statement once the settings' answer is in.
  if (!failure && !PQsetSingleRowMode(server)) ThrowDatabaseError(ConnectionMessage(server));
  QString unexpected;  // what of the answer is not as asked: the first thing found
  std::vector<Oid> types = ServerTypes(storeColumns_);
  // Every result is taken, also after a failure, so that the connection is ready again.
  while (PGresult* next = wait.nextResult()) {
    ResultHandle result(next);
    const ExecStatusType status = PQresultStatus(result.get());
    const bool succeeded =
        status == PGRES_SINGLE_TUPLE || status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK;
    if (!succeeded) {
      if (!failure) failure = std::move(result);
      continue;
    }
    if (failure || !unexpected.isEmpty()) continue;
    // Every result describes the columns, the first row's as well as the end of an empty one;
    // the first read decides how the rows are stored, and every later one must match it.
    const bool first = shape && !*shape;
    if (first) {
      storeColumns_ = ServerStoreColumns(result.get());
      types = ServerTypes(storeColumns_);
      store = RowStore(ServerStorage(storeColumns_));
      reader.emplace(storeColumns_);
    }
    if (status != PGRES_COMMAND_OK) unexpected = ColumnsMismatch(result.get(), types);
    if (status == PGRES_SINGLE_TUPLE && unexpected.isEmpty()) {
      AppendRow(result.get(), *reader, store);
    }
    if (first) *shape = std::move(result);
  }
  EndPipeline(server, wait);
  if (failure) ThrowServerError(server, failure.get());
  if (!unexpected.isEmpty()) ThrowUnexpectedAnswer(QStringLiteral("the command"), unexpected);
  store.shrinkToFit();
  return store;
}

}  // namespace db::postgres
