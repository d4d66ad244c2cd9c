#pragma once

#include <libpq-fe.h>

#include <QString>
#include <memory>
#include <vector>

namespace db {

// Owns a PGresult.
struct ResultDeleter {
  void operator()(PGresult* result) const { PQclear(result); }
};
using ResultHandle = std::unique_ptr<PGresult, ResultDeleter>;

// The libpq keywords and values a connection is opened with, in order.
struct ServerLogin {
  std::vector<QByteArray> keywords;
  std::vector<QByteArray> values;
};

// One connection to a PostgreSQL server, shared by the cursors made on it. Each request asks for
// connection(), which opens the connection again when the server dropped it, so that a lost
// connection fails one request and the next one goes on.
class ServerSession {
 public:
  // Connects; throws core::EOleException with the server's text when it cannot.
  explicit ServerSession(ServerLogin login);
  ~ServerSession();
  ServerSession(const ServerSession&) = delete;
  ServerSession& operator=(const ServerSession&) = delete;

  // The open connection, reconnected first when it was lost.
  PGconn* connection();

  // Runs a command with parameters given as text (null for null) of the given types; throws with
  // the server's text unless it succeeds.
  ResultHandle run(const QByteArray& text, const std::vector<Oid>& types,
                   const std::vector<QByteArray>& values, const std::vector<bool>& nulls);

 private:
  void configure();

  ServerLogin login_;
  PGconn* connection_ = nullptr;  // owned
};

using SharedSession = std::shared_ptr<ServerSession>;

}  // namespace db
