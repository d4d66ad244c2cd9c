#pragma once

#include <libpq-fe.h>

#include <QByteArray>
#include <QString>
#include <memory>
#include <vector>

#include "ServerTables.h"
#include "core/Exception.h"

namespace db::postgres {

class ServerWait;

// Owns a PGresult.
struct ResultDeleter {
  void operator()(PGresult* result) const { PQclear(result); }
};
using ResultHandle = std::unique_ptr<PGresult, ResultDeleter>;

// Owns a connection that is not a session's.
struct ConnectionCloser {
  void operator()(PGconn* connection) const { PQfinish(connection); }
};
using ConnectionHandle = std::unique_ptr<PGconn, ConnectionCloser>;

// The libpq keywords and values a connection is opened with, in order.
struct ServerLogin {
  std::vector<QByteArray> keywords;
  std::vector<QByteArray> values;
};

// One connection to a PostgreSQL server, shared by the cursors made on it. A session the server
// ended while it was idle (a restart, an idle timeout, an administrator's pg_terminate_backend) is
// found before the next request is sent, from what the server sent in the meantime, and that
// request goes out on a new connection; a read whose connection is lost on the way is sent once
// more on a new one. Changes are never sent again blindly: see ServerChange.h.
class ServerSession {
 public:
  // Connects; throws core::EOleException with the server's text when it cannot.
  explicit ServerSession(ServerLogin login);
  ~ServerSession();
  ServerSession(const ServerSession&) = delete;
  ServerSession& operator=(const ServerSession&) = delete;

  // The open connection, ready for a request: opened anew first when it was lost or the server
  // ended the session.
  PGconn* connection();
  // The connection as it is, without a check: for the second step of a transaction, which must
  // never go out on a new connection.
  PGconn* currentConnection() const { return connection_; }
  // Whether the connection is still usable: libpq has not lost it, and nothing the server sent
  // since the last request ends the session.
  bool stillOpen();
  // Closes the connection and opens a new one; throws with libpq's text when it cannot.
  void reconnect();

  // Runs `read(connection)`, a request that changes nothing and takes its whole answer; when the
  // connection was lost on the way, runs it once more on a new connection. A request the server
  // did not answer in time is not sent again.
  template <typename Read>
  auto reading(Read read) -> decltype(read(static_cast<PGconn*>(nullptr)));

  // Runs a read with parameters given as text (null for null) of the given types; throws with the
  // server's text unless it succeeds.
  ResultHandle run(const QByteArray& text, const std::vector<Oid>& types,
                   const std::vector<QByteArray>& values, const std::vector<bool>& nulls);

  const ServerLogin& login() const { return login_; }

  // The tables described in this session; forgotten when it connects anew, as a server restored
  // elsewhere may number its tables differently.
  ServerTableCache& tables() { return tables_; }

 private:
  static void receiveNotice(void* session, const PGresult* notice);
  void open();
  void checkServer();

  ServerLogin login_;
  PGconn* connection_ = nullptr;  // owned
  bool endedByServer_ = false;    // the server said, while idle, that it ends the session
  ServerTableCache tables_;
};

using SharedSession = std::shared_ptr<ServerSession>;

// A connection of its own, opened with a session's login, for a fetch that runs beside the
// session. Throws core::EOleException with libpq's text when it cannot connect.
ConnectionHandle OpenFetchConnection(const ServerLogin& login);

// The settings every request relies on hold for the request's own transaction, never for the
// session: a pooler in transaction mode (PgBouncer) hands the server connection to other clients
// between transactions, so that a session's setting would reach them, and theirs this program.
//
// The settings as "SET LOCAL" statements, for a request that runs as one transaction: after BEGIN,
// or first in a text of several statements, which the server runs as one transaction.
QByteArray LocalSettings();
// For a request of one statement in the extended protocol: enters pipeline mode and queues a
// statement that sets the settings for the pipeline's transaction, which ends at its sync. The
// request and PQpipelineSync follow, so that it all takes one round trip, as the request alone
// would; the answer to the settings comes first (TakeSettingsAnswer), then the request's, then
// EndPipeline. False when libpq cannot queue it.
bool QueueSettings(PGconn* server);
// The answer to the settings: null when they were set, else the failure, after which the
// request's own answer is only that the pipeline was aborted.
ResultHandle TakeSettingsAnswer(ServerWait& wait);
// Once the request's answer is in, takes the pipeline's end and leaves pipeline mode; a
// connection lost meanwhile stays in it, which stillOpen() takes for one to open anew.
void EndPipeline(PGconn* server, ServerWait& wait);
// The whole answer to a request queued after QueueSettings, and its sync: the first failure,
// else the request's last result, as TakeAnswer gives it.
ResultHandle TakeAnswerWithSettings(PGconn* server);

// Tells a request the server did not answer in time from one whose connection was lost.
bool IsDidNotAnswer(const core::EOleException& failure);

template <typename Read>
auto ServerSession::reading(Read read) -> decltype(read(static_cast<PGconn*>(nullptr))) {
  PGconn* server = connection();
  try {
    return read(server);
  } catch (const core::EOleException& failure) {
    if (IsDidNotAnswer(failure) || stillOpen()) throw;
  }
  reconnect();
  return read(connection_);
}

}  // namespace db::postgres
