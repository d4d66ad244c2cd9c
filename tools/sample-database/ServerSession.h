#pragma once

#include <QString>
#include <initializer_list>
#include <memory>
#include <string>

struct pg_conn;

// One connection to a PostgreSQL server from a libpq connection string or URI, in UTF-8. A
// connection string that holds a password is refused: it would show in the process list and the
// shell's history; libpq's password file or a service file holds it instead.
class ServerSession {
 public:
  explicit ServerSession(const QString& conninfo);

  // Runs one or more statements; throws std::runtime_error with the server's message.
  void execute(const char* sql);
  // Runs a query with text parameters ($1, $2, ...) and returns the first column of its first row
  // as the server's text of it; a null QByteArray for null or no row.
  QByteArray firstValue(const std::string& sql, std::initializer_list<QByteArray> parameters = {});
  pg_conn* raw() const { return connection_.get(); }

 private:
  struct Finisher {
    void operator()(pg_conn* connection) const;
  };
  std::unique_ptr<pg_conn, Finisher> connection_;
};
