/*
 * Opens a PostgreSQL connection and runs statements on it, turning failures into
 * std::runtime_error. The constructor checks the connection string for a password before it
 * contacts the server, so a constructed session was connected. execute() sends a command and lets
 * CheckResults take its results, while firstValue() handles its single result itself.
 */
#include "ServerSession.h"

#include <libpq-fe.h>

#include <stdexcept>
#include <vector>

#include "ServerError.h"

namespace {

// True when any form of the connection string (key=value, URI, user:password@) sets a password.
bool NamesPassword(const QByteArray& conninfo) {
  // A text that is neither a URI nor holds "=" is libpq's plain database name.
  if (!conninfo.contains('=') && !conninfo.startsWith("postgresql://") &&
      !conninfo.startsWith("postgres://")) {
    return false;
  }
  char* parseError = nullptr;
  PQconninfoOption* options = PQconninfoParse(conninfo.constData(), &parseError);
  if (!options) {
    // Copied first, because parseError is libpq's memory and is freed before the throw.
    const std::string message = parseError ? QByteArray(parseError).trimmed().toStdString()
                                           : std::string("the connection string cannot be read");
    PQfreemem(parseError);
    throw std::runtime_error(message);
  }
  bool found = false;
  // The array ends at a null keyword; an option that the string does not set may have a null
  // value.
  for (const PQconninfoOption* option = options; option->keyword; ++option) {
    if (qstrcmp(option->keyword, "password") == 0 && option->val) found = true;
  }
  PQconninfoFree(options);
  return found;
}

}  // namespace

// Defined here so that the header needs only a forward declaration of pg_conn.
void ServerSession::Finisher::operator()(pg_conn* connection) const {
  PQfinish(connection);
}

ServerSession::ServerSession(const QString& conninfo) {
  const QByteArray text = conninfo.toUtf8();
  if (NamesPassword(text)) {
    throw std::runtime_error(
        "the connection string holds a password, which would show in the process list; put it "
        "in ~/.pgpass (or the file PGPASSFILE names) or in a service file instead");
  }
  // The connection string is expanded in place of the first "dbname"; the settings after it are
  // the tool's own and win.
  const char* const keywords[] = {"dbname", "fallback_application_name", "client_encoding",
                                  nullptr};
  const char* const values[] = {text.constData(), "make-sample-database", "UTF8", nullptr};
  // The final 1 asks libpq to expand "dbname" as a connection string. Ownership is taken before
  // the status check, so a failed connection is closed too.
  connection_.reset(PQconnectdbParams(keywords, values, 1));
  if (!connection_) throw std::runtime_error("out of memory");
  // A failed attempt still returns an object, which holds the reason.
  if (PQstatus(raw()) != CONNECTION_OK) ThrowServerError(raw());
}

void ServerSession::execute(const char* sql) {
  if (!PQsendQuery(raw(), sql)) ThrowServerError(raw());
  CheckResults(raw());
}

QByteArray ServerSession::firstValue(const std::string& sql,
                                     std::initializer_list<QByteArray> parameters) {
  // Borrows the parameters' bytes, which outlive the call. A null QByteArray arrives as empty
  // text, not as null.
  std::vector<const char*> values;
  for (const QByteArray& parameter : parameters) values.push_back(parameter.constData());
  // The owner clears the result on each way out, including the throws below.
  std::unique_ptr<PGresult, decltype(&PQclear)> result(
      PQexecParams(raw(), sql.c_str(), static_cast<int>(values.size()), nullptr, values.data(),
                   nullptr, nullptr, 0),
      &PQclear);
  if (PQresultStatus(result.get()) != PGRES_TUPLES_OK) {
    const char* primary = PQresultErrorField(result.get(), PG_DIAG_MESSAGE_PRIMARY);
    // Without a primary field the result has no server message, as after a lost connection, so the
    // connection's text is used.
    if (!primary) ThrowServerError(raw());
    throw std::runtime_error(QByteArray(primary).trimmed().toStdString());
  }
  // Null and "no row" look alike to the caller, while an empty text comes back as a non-null
  // QByteArray.
  if (PQntuples(result.get()) == 0 || PQgetisnull(result.get(), 0, 0)) return QByteArray();
  return QByteArray(PQgetvalue(result.get(), 0, 0));
}
