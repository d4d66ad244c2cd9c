#pragma once

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <exception>

#include "ServerSession.h"
#include "db/api/Connection.h"
#include "db/api/ConnectionString.h"

namespace db::postgres {

// A connection to a PostgreSQL server. Cursors share the session, so one that outlives its
// connection still works.
class PostgresConnection : public Connection {
 public:
  explicit PostgresConnection(SharedSession session);

  using Connection::openTable;
  std::unique_ptr<Cursor> openTable(const QString& tableName, const QStringList& columns) override;
  std::unique_ptr<Cursor> openCommand(const QString& text,
                                      const std::vector<CommandParameter>& parameters) override;
  void prepare(const QString& text) override;

 private:
  SharedSession session_;
  QSet<QByteArray> acceptedTexts_;  // command texts the server has prepared without complaint
  QHash<QByteArray, std::exception_ptr> syntaxErrors_;  // texts it could not parse
};

// Opens the server a connection string names: "Data Source" holds a libpq connection string or
// URI ("host=db.example dbname=orders", "postgresql://db.example/orders", "service=orders") and
// "User ID" the user. A password is never taken from the connection string, which is compiled
// into the program: a "Password" key, or a password inside "Data Source", fails with a message
// that says where the password goes instead.
std::unique_ptr<Connection> OpenPostgresConnection(const ConnectionString& settings);

}  // namespace db::postgres
