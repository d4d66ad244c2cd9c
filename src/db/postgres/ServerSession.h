#pragma once

#include <libpq-fe.h>

#include <QString>
#include <memory>
#include <vector>

#include "ServerTables.h"
#include "core/Exception.h"

namespace db {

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
  void configure();

  ServerLogin login_;
  PGconn* connection_ = nullptr;           // owned
  PQnoticeReceiver passNotice_ = nullptr;  // libpq's own receiver, which prints notices
  bool endedByServer_ = false;             // the server said, while idle, that it ends the session
  ServerTableCache tables_;
};

using SharedSession = std::shared_ptr<ServerSession>;

// A connection of its own, opened with a session's login, for a fetch that runs beside the
// session: it is set up as a session is when the fetch's request begins with SessionSettings().
// Throws core::EOleException with libpq's text when it cannot connect.
ConnectionHandle OpenFetchConnection(const ServerLogin& login);
// Statements that set a new connection up for every request this program makes.
QString SessionSettings();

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

}  // namespace db
