#pragma once

#include <libpq-fe.h>

#include <QString>

namespace db::postgres {

// The server's primary message for a failed result, or the connection's message when the result
// has none (the connection was lost): its first line, without libpq's "FATAL:" or "ERROR:" tags.
QString ServerMessage(PGconn* connection, const PGresult* result);

// The first line of a libpq connection message, without its severity tags.
QString ConnectionMessage(PGconn* connection);

// What a failed request was, for a message that says what became of it.
enum class Request {
  Read,    // changes nothing
  Change,  // a change's transaction, which the server rolls back when it refuses a statement
};

// Throws core::EOleException for a failed result. A row or a table held by another session's open
// transaction (the wait ran past the lock timeout) is reported as such. A server or session that
// takes no changes, and a statement the server cancelled, are said in the program's words (what
// happened, whether anything was stored, what to do), the server's own text at the end. Any
// other failure is the server's text.
[[noreturn]] void ThrowServerError(PGconn* connection, const PGresult* result,
                                   Request request = Request::Read);

// Which connection failed to open, for a message that says what it was for.
enum class Opening {
  Session,  // the session's own connection
  Fetch,    // the second connection, with the same login, that a table's rows are read on
};

// Throws core::EOleException for a connection that failed to open: libpq's text, after what it
// means when the server has no connection left for the login or asks for a password the
// program does not have (a password file that others may read is not used).
[[noreturn]] void ThrowConnectFailure(PGconn* connection, Opening opening);

// Whether an error or notice says that the server ends the session: an administrator's
// pg_terminate_backend (57P01), a shutdown or restart (57P02), an idle-session timeout (57P05),
// or any other fatal error.
bool EndsSession(const PGresult* result);

// Whether the result holds rows or a completed command.
bool Succeeded(const PGresult* result);

}  // namespace db::postgres
