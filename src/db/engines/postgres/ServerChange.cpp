#include "ServerChange.h"

#include <sys/socket.h>

#include <thread>

#include "ServerAnswer.h"
#include "ServerError.h"
#include "ServerTypes.h"
#include "ServerWait.h"
#include "db/api/DatabaseError.h"

namespace db::postgres {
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

// `select` followed by what tells one run of the server from the next, as its last column, in a
// text that no session setting changes.
// The postmaster's start changes with each restart and differs between a primary and the standby
// that takes over. A crash of one server process makes the postmaster start every other one anew
// without a restart of its own, and that discards the statistics counters, which stamps
// pg_stat_bgwriter.stats_reset. (An administrator's reset of those counters stamps it too: a
// change in flight is then checked by its own row, which is safe, only slower.)
QByteArray WithServerRun(const char* select) {
  return QByteArray(select) +
         "concat((extract(epoch FROM pg_postmaster_start_time()) * 1000000)::int8, ' ', "
         "(extract(epoch FROM (SELECT stats_reset FROM pg_stat_bgwriter)) * 1000000)::int8)";
}

// txid_current() and the server's run.
const AnswerShape kTransactionNameShape =
    AnswerShape::OneRow({server_type::kInt8, server_type::kText});

// BEGIN and the transaction's name. Nothing of the change has been sent yet, so a lost
// connection costs nothing: this is sent once more on a new one.
TransactionName BeginTransaction(ServerSession& session) {
  return session.reading([](PGconn* server) {
    const QByteArray start = "BEGIN; " + LocalSettings() + "; SELECT txid_current(), ";
    if (!PQsendQuery(server, WithServerRun(start.constData()).constData())) {
      ThrowDatabaseError(ConnectionMessage(server));
    }
    const ResultHandle result = TakeAnswer(server);
    if (!Succeeded(result.get())) {
      if (PQstatus(server) == CONNECTION_OK) RollBack(server);
      ThrowServerError(server, result.get(), Request::Change);
    }
    try {
      const CheckedAnswer answer(result.get(), QStringLiteral("the start of the change"),
                                 kTransactionNameShape, QStringLiteral("nothing was stored"));
      TransactionName name;
      name.id = answer.number(0, 0);
      name.serverRun = answer.value(0, 1).toByteArray();
      return name;
    } catch (const UnexpectedServerAnswer&) {
      RollBack(server);
      throw;
    }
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

const QString kStatusRequest = QStringLiteral("the question what became of the change");

// What the server says of a transaction.
enum class TransactionStatus { Committed, NotCommitted, InProgress, NoAnswer };

struct StatusAnswer {
  TransactionStatus status = TransactionStatus::NoAnswer;
  QByteArray serverRun;  // the run of the server that answered
};

StatusAnswer AskStatus(PGconn* server, qint64 transaction) {
  const QByteArray id = QByteArray::number(transaction);
  const char* value = id.constData();
  const Oid type = server_type::kInt8;
  StatusAnswer answer;
  if (!PQsendQueryParams(server, WithServerRun("SELECT txid_status($1), ").constData(), 1, &type,
                         &value, nullptr, nullptr, 0)) {
    return answer;
  }
  const ResultHandle result = TakeAnswer(server);
  if (!Succeeded(result.get())) {
    // An id the server never gave out ("in the future", after a restart that lost it) was
    // never committed, whichever run of the server says so.
    const char* state = PQresultErrorField(result.get(), PG_DIAG_SQLSTATE);
    if (state && qstrcmp(state, "22023") == 0) answer.status = TransactionStatus::NotCommitted;
    return answer;
  }
  const CheckedAnswer status(result.get(), kStatusRequest,
                             AnswerShape::OneRow({server_type::kText, server_type::kText}));
  answer.serverRun = status.value(0, 1).toByteArray();
  // Null: the server has discarded the status of so old a transaction, which never holds for one
  // sent moments ago.
  const QByteArrayView word = status.text(0, 0);
  if (status.isNull(0, 0) || word == "aborted") {
    answer.status = TransactionStatus::NotCommitted;
  } else if (word == "committed") {
    answer.status = TransactionStatus::Committed;
  } else if (word == "in progress") {
    answer.status = TransactionStatus::InProgress;
  } else {
    status.refuse(ShownValue(word) + QStringLiteral(" for the transaction's status"));
  }
  return answer;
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

// BEGIN and the transaction's name; a failure of the connection says that nothing was stored,
// which is certain: the change was not sent.
TransactionName BeginChangeTransaction(ServerSession& session) {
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

ChangeOutcome SettleTransaction(ServerSession& session, const TransactionName& transaction,
                                QString* unexpectedAnswer) {
  for (int question = 1;; ++question) {
    StatusAnswer answer;
    try {
      answer = AskStatus(session.connection(), transaction.id);
      // On a later run the transaction is long over, and one open under its id is another's.
      if (answer.status == TransactionStatus::InProgress &&
          answer.serverRun == transaction.serverRun) {
        EndAbandonedTransaction(session.connection(), transaction.id);
      }
    } catch (const UnexpectedServerAnswer& failure) {
      if (unexpectedAnswer) *unexpectedAnswer = failure.Message();
      return ChangeOutcome::Unknown;  // an answer that tells nothing
    } catch (const core::EOleException&) {
      return ChangeOutcome::Unknown;  // the server cannot be reached, or did not answer
    }
    switch (answer.status) {
      case TransactionStatus::Committed:
        return answer.serverRun == transaction.serverRun ? ChangeOutcome::Stored
                                                         : ChangeOutcome::IdCommittedOnALaterRun;
      case TransactionStatus::NotCommitted:
        return ChangeOutcome::NotStored;
      case TransactionStatus::NoAnswer:
        return ChangeOutcome::Unknown;
      case TransactionStatus::InProgress:
        break;
    }
    if (question == kStatusQuestions) return ChangeOutcome::Unknown;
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
  sent.outcome = SettleTransaction(session, sent.transaction, &sent.unexpectedAnswer);
  return sent;
}

}  // namespace db::postgres
