#include "ServerChange.h"

#include <sys/socket.h>

#include <thread>

#include "ServerError.h"
#include "ServerTypes.h"
#include "ServerWait.h"
#include "db/DatabaseError.h"

namespace db {
namespace {

// An old session may hold its transaction open a moment after its connection is gone, until its
// server process sees the end of the stream or has been ended.
constexpr int kStatusQuestions = 30;
constexpr std::chrono::milliseconds kBetweenStatusQuestions{100};

// What came back of the change and its COMMIT.
struct PipelineAnswer {
  ResultHandle change;  // the change's first result
  ResultHandle commit;  // COMMIT's first result
  bool lost = false;    // the connection was lost before every answer came
};

void RollBack(PGconn* server) {
  if (PQsendQuery(server, "ROLLBACK")) TakeAnswer(server);
}

// BEGIN and the transaction's id. Nothing of the change has been sent yet, so a lost connection
// costs nothing: this is sent once more on a new one.
qint64 BeginTransaction(ServerSession& session) {
  return session.reading([](PGconn* server) {
    if (!PQsendQuery(server, "BEGIN; SELECT txid_current()")) {
      ThrowDatabaseError(ConnectionMessage(server));
    }
    const ResultHandle result = TakeAnswer(server);
    if (!Succeeded(result.get()) || PQntuples(result.get()) != 1) {
      if (PQstatus(server) == CONNECTION_OK) RollBack(server);
      ThrowServerError(server, result.get(), Request::Change);
    }
    return QByteArray(PQgetvalue(result.get(), 0, 0)).toLongLong();
  });
}

bool SendPipeline(PGconn* server, const QByteArray& text, const std::vector<ServerValue>& values) {
  std::vector<Oid> types;
  std::vector<const char*> pointers;
  for (const ServerValue& value : values) {
    types.push_back(value.type);
    pointers.push_back(value.null ? nullptr : value.text.constData());
  }
  return PQenterPipelineMode(server) &&
         PQsendQueryParams(server, text.constData(), static_cast<int>(values.size()), types.data(),
                           pointers.data(), nullptr, nullptr, 0) &&
         PQsendQueryParams(server, "COMMIT", 0, nullptr, nullptr, nullptr, nullptr, 0) &&
         PQpipelineSync(server);
}

// The change and COMMIT in one round trip.
PipelineAnswer SendChangeAndCommit(PGconn* server, const QByteArray& text,
                                   const std::vector<ServerValue>& values) {
  PipelineAnswer answer;
  if (!SendPipeline(server, text, values)) {
    // Whatever libpq could not queue, the connection is left half-way through a pipeline: it is
    // given up, and the server rolls the transaction back when it sees it end.
    shutdown(PQsocket(server), SHUT_RDWR);
    answer.lost = true;
    return answer;
  }
  ServerWait wait(server);
  wait.flush();
  int query = 0;  // whose results come: 0 the change's, 1 COMMIT's, then the pipeline's end
  for (;;) {
    if (PQstatus(server) != CONNECTION_OK) {
      answer.lost = true;
      return answer;
    }
    PGresult* next = wait.nextResult();
    if (!next) {
      ++query;  // each query's results end with a null
      continue;
    }
    ResultHandle result(next);
    if (PQresultStatus(result.get()) == PGRES_PIPELINE_SYNC) break;
    ResultHandle& kept = query == 0 ? answer.change : answer.commit;
    if (!kept) kept = std::move(result);
  }
  PQexitPipelineMode(server);
  return answer;
}

// What the server says of a transaction.
enum class TransactionStatus { Committed, NotCommitted, InProgress, NoAnswer };

TransactionStatus AskStatus(PGconn* server, qint64 transaction) {
  const QByteArray id = QByteArray::number(transaction);
  const char* value = id.constData();
  const Oid type = server_type::kInt8;
  if (!PQsendQueryParams(server, "SELECT txid_status($1)", 1, &type, &value, nullptr, nullptr, 0)) {
    return TransactionStatus::NoAnswer;
  }
  const ResultHandle result = TakeAnswer(server);
  if (!Succeeded(result.get())) {
    // An id the server never recorded ("in the future", after a restart that lost it) was
    // never committed.
    const char* state = PQresultErrorField(result.get(), PG_DIAG_SQLSTATE);
    return state && qstrcmp(state, "22023") == 0 ? TransactionStatus::NotCommitted
                                                 : TransactionStatus::NoAnswer;
  }
  // Anything but the one row asked for is not this question's answer.
  if (PQresultStatus(result.get()) != PGRES_TUPLES_OK || PQntuples(result.get()) != 1 ||
      PQnfields(result.get()) != 1) {
    return TransactionStatus::NoAnswer;
  }
  // Null: the server has discarded the status of so old a transaction, which never holds for one
  // sent moments ago.
  if (PQgetisnull(result.get(), 0, 0)) return TransactionStatus::NotCommitted;
  const QByteArray status = PQgetvalue(result.get(), 0, 0);
  if (status == "committed") return TransactionStatus::Committed;
  if (status == "aborted") return TransactionStatus::NotCommitted;
  return TransactionStatus::InProgress;
}

// Ends the server process that still holds `transaction` open for a connection this program has
// given up: it would otherwise wait, holding its row locks, until the server notices the dead
// link, which may take hours. Only the process whose current transaction is exactly this one is
// ended, so a commit under way finishes first; a role that may not end it leaves it running.
void EndAbandonedTransaction(PGconn* server, qint64 transaction) {
  const QByteArray id = QByteArray::number(transaction & 0xFFFFFFFF);
  const char* value = id.constData();
  if (PQsendQueryParams(server,
                        "SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                        "WHERE backend_xid = $1::xid AND pid <> pg_backend_pid()",
                        1, nullptr, &value, nullptr, nullptr, 0)) {
    TakeAnswer(server);
  }
}

// BEGIN and the transaction's id; a failure of the connection says that nothing was stored, which
// is certain: the change was not sent.
qint64 BeginChangeTransaction(ServerSession& session) {
  try {
    return BeginTransaction(session);
  } catch (const core::EOleException& failure) {
    if (IsDidNotAnswer(failure)) {
      throw ServerDidNotAnswer(failure.Message() + QStringLiteral("; nothing was stored"));
    }
    if (PQstatus(session.currentConnection()) == CONNECTION_OK) throw;
    ThrowDatabaseError(QStringLiteral("The server cannot be reached, and nothing was stored (") +
                       failure.Message() + u')');
  }
}

}  // namespace

ChangeOutcome SettleTransaction(ServerSession& session, qint64 transaction) {
  for (int question = 1;; ++question) {
    TransactionStatus status = TransactionStatus::NoAnswer;
    try {
      status = AskStatus(session.connection(), transaction);
      if (status == TransactionStatus::InProgress) {
        EndAbandonedTransaction(session.connection(), transaction);
      }
    } catch (const core::EOleException&) {
      return ChangeOutcome::Unknown;  // the server cannot be reached, or did not answer
    }
    if (status == TransactionStatus::Committed) return ChangeOutcome::Stored;
    if (status == TransactionStatus::NotCommitted) return ChangeOutcome::NotStored;
    if (status == TransactionStatus::NoAnswer || question == kStatusQuestions) {
      return ChangeOutcome::Unknown;
    }
    std::this_thread::sleep_for(kBetweenStatusQuestions);
  }
}

SentChange SendChange(ServerSession& session, const QString& text,
                      const std::vector<ServerValue>& values) {
  SentChange sent;
  sent.transaction = BeginChangeTransaction(session);
  PGconn* server = session.currentConnection();
  PipelineAnswer answer;
  try {
    answer = SendChangeAndCommit(server, text.toUtf8(), values);
  } catch (const ServerDidNotAnswer&) {
    // Asking at once would wait on the same silent server; the next change asks first.
    sent.outcome = ChangeOutcome::Unknown;
    sent.silent = true;
    return sent;
  }
  if (!answer.lost) {
    if (!Succeeded(answer.change.get())) {
      RollBack(server);  // the failed change left its transaction open
      ThrowServerError(server, answer.change.get(), Request::Change);
    }
    if (!Succeeded(answer.commit.get())) {
      ThrowServerError(server, answer.commit.get(), Request::Change);
    }
    sent.answer = std::move(answer.change);
    return sent;
  }
  if (Succeeded(answer.change.get())) sent.answer = std::move(answer.change);
  sent.outcome = SettleTransaction(session, sent.transaction);
  return sent;
}

}  // namespace db
