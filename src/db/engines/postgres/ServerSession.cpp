#include "ServerSession.h"

#include <poll.h>

#include "ServerError.h"
#include "ServerNotices.h"
#include "ServerWait.h"
#include "db/api/DatabaseError.h"

namespace db::postgres {
namespace {

struct Setting {
  const char* name;
  const char* value;
};

// Settings every request relies on: dates and numbers in the forms the decoder reads, floats
// with every digit, and a wait for another session's row lock that ends instead of hanging the
// window.
constexpr Setting kSettings[] = {{"DateStyle", "ISO, YMD"},
                                 {"IntervalStyle", "postgres"},
                                 {"extra_float_digits", "1"},
                                 {"lock_timeout", "3s"}};

// The settings for the transaction a pipeline's statements share until its sync: a pipeline has
// no BEGIN, where SET LOCAL draws a warning, and set_config() sets them without one.
QByteArray SettingsStatement() {
  QByteArray statement = "SELECT ";
  for (const Setting& setting : kSettings) {
    if (&setting != kSettings) statement += ", ";
    statement += QByteArray("set_config('") + setting.name + "', '" + setting.value + "', true)";
  }
  return statement;
}

std::vector<const char*> Pointers(const std::vector<QByteArray>& texts) {
  std::vector<const char*> pointers;
  pointers.reserve(texts.size() + 1);
  for (const QByteArray& text : texts) pointers.push_back(text.constData());
  pointers.push_back(nullptr);
  return pointers;
}

bool SocketReadable(PGconn* connection) {
  pollfd watched{PQsocket(connection), POLLIN, 0};
  return watched.fd >= 0 && poll(&watched, 1, 0) != 0;
}

}  // namespace

ConnectionHandle OpenFetchConnection(const ServerLogin& login) {
  const std::vector<const char*> keywords = Pointers(login.keywords);
  const std::vector<const char*> values = Pointers(login.values);
  ConnectionHandle connection(PQconnectdbParams(keywords.data(), values.data(), 1));
  if (PQstatus(connection.get()) != CONNECTION_OK) {
    ThrowConnectFailure(connection.get(), Opening::Fetch);
  }
  PQsetNoticeReceiver(connection.get(), &WriteServerNotice, nullptr);
  return connection;
}

QByteArray LocalSettings() {
  static const QByteArray statements = [] {
    QByteArrayList set;
    for (const Setting& setting : kSettings) {
      set.append(QByteArray("SET LOCAL ") + setting.name + " = '" + setting.value + "'");
    }
    return set.join("; ");
  }();
  return statements;
}

bool QueueSettings(PGconn* server) {
  static const QByteArray statement = SettingsStatement();
  return PQenterPipelineMode(server) &&
         PQsendQueryParams(server, statement.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0);
}

ResultHandle TakeSettingsAnswer(ServerWait& wait) {
  ResultHandle answer = TakeAnswer(wait);
  if (Succeeded(answer.get())) return nullptr;
  return answer;
}

void EndPipeline(PGconn* server, ServerWait& wait) {
  const ResultHandle end(wait.nextResult());
  if (PQresultStatus(end.get()) == PGRES_PIPELINE_SYNC) PQexitPipelineMode(server);
}

ResultHandle TakeAnswerWithSettings(PGconn* server) {
  ServerWait wait(server);
  ResultHandle failure = TakeSettingsAnswer(wait);
  ResultHandle answer = TakeAnswer(wait);
  EndPipeline(server, wait);
  return failure ? std::move(failure) : std::move(answer);
}

bool IsDidNotAnswer(const core::EOleException& failure) {
  return dynamic_cast<const ServerDidNotAnswer*>(&failure) != nullptr;
}

ServerSession::ServerSession(ServerLogin login) : login_(std::move(login)) {
  try {
    open();
  } catch (const core::EOleException&) {
    PQfinish(connection_);  // no destructor runs for a session that was never made
    throw;
  }
}

ServerSession::~ServerSession() {
  PQfinish(connection_);
}

void ServerSession::open() {
  const std::vector<const char*> keywords = Pointers(login_.keywords);
  const std::vector<const char*> values = Pointers(login_.values);
  PQfinish(connection_);
  endedByServer_ = false;
  tables_.clear();
  connection_ = PQconnectdbParams(keywords.data(), values.data(), 1);
  if (PQstatus(connection_) != CONNECTION_OK) ThrowConnectFailure(connection_, Opening::Session);
  PQsetNoticeReceiver(connection_, &ServerSession::receiveNotice, this);
  checkServer();
}

void ServerSession::receiveNotice(void* session, const PGresult* notice) {
  auto* self = static_cast<ServerSession*>(session);
  // An error the server sends while no request is under way comes as a notice: it tells why the
  // server is about to close the connection.
  if (EndsSession(notice)) {
    self->endedByServer_ = true;  // the next request goes out on a new connection, unseen
  } else {
    WriteServerNotice(nullptr, notice);
  }
}

void ServerSession::checkServer() {
  // Nothing is set for the session (see LocalSettings), but one request proves, before the session
  // is used, that a server answers behind whatever took the login (a pooler answers logins
  // itself) and that it takes the settings every request makes.
  const QByteArray check = "BEGIN; " + LocalSettings() + "; COMMIT";
  if (!PQsendQuery(connection_, check.constData())) {
    ThrowDatabaseError(ConnectionMessage(connection_));
  }
  const ResultHandle result = TakeAnswer(connection_);
  if (!Succeeded(result.get())) ThrowServerError(connection_, result.get());
}

bool ServerSession::stillOpen() {
  if (PQstatus(connection_) != CONNECTION_OK || endedByServer_) return false;
  // A request given up half way (no answer within the limit) leaves the connection inside a
  // transaction or a pipeline, where a late answer could be taken for the next request's.
  if (PQtransactionStatus(connection_) != PQTRANS_IDLE ||
      PQpipelineStatus(connection_) != PQ_PIPELINE_OFF) {
    return false;
  }
  if (!SocketReadable(connection_)) return true;
  // Between requests the server sends only what ends the session (an error, then the end of the
  // stream) or a setting's new value.
  if (!PQconsumeInput(connection_)) return false;
  PQisBusy(connection_);  // reads what came, and hands an error to receiveNotice
  return PQstatus(connection_) == CONNECTION_OK && !endedByServer_;
}

void ServerSession::reconnect() {
  open();
}

PGconn* ServerSession::connection() {
  ForgetStopsByUser();  // a new request: what the user stopped before is over
  if (!stillOpen()) reconnect();
  return connection_;
}

ResultHandle ServerSession::run(const QByteArray& text, const std::vector<Oid>& types,
                                const std::vector<QByteArray>& values,
                                const std::vector<bool>& nulls) {
  std::vector<const char*> pointers;
  pointers.reserve(values.size());
  for (std::size_t index = 0; index < values.size(); ++index) {
    pointers.push_back(nulls[index] ? nullptr : values[index].constData());
  }
  return reading([&](PGconn* server) {
    if (!QueueSettings(server) ||
        !PQsendQueryParams(server, text.constData(), static_cast<int>(values.size()), types.data(),
                           pointers.data(), nullptr, nullptr, 0) ||
        !PQpipelineSync(server)) {
      ThrowDatabaseError(ConnectionMessage(server));
    }
    ResultHandle result = TakeAnswerWithSettings(server);
    if (!Succeeded(result.get())) ThrowServerError(server, result.get());
    return result;
  });
}

}  // namespace db::postgres
