/*
 * Turns libpq's failure reports into the texts the user sees, and tells from a result whether it
 * succeeded and whether it ended the session. ThrowServerError is the way out for a failed
 * request: it picks the wording by SQLSTATE and quotes the server through ServerMessage. That in
 * turn looks at the result first and falls back on ConnectionMessage, so a request that brought no
 * result still has a text. Nothing is kept between calls.
 */
#include "ServerError.h"

#include "db/DatabaseError.h"

namespace db {
namespace {

// SQLSTATE codes stay the same whatever language the server writes its messages in, so the code
// tests these and not the text.
constexpr const char* kLockNotAvailable = "55P03";
constexpr const char* kReadOnlyTransaction = "25006";
constexpr const char* kQueryCanceled = "57014";

// Removes the tag wherever it stands in the line, as libpq may put its own words about the
// connection before it. "ERROR:  no such table\nLINE 1: ..." becomes "no such table".
QString FirstLine(const QString& text) {
  QString line = text.section(u'\n', 0, 0).trimmed();
  for (const QLatin1String tag : {QLatin1String("FATAL:  "), QLatin1String("ERROR:  ")}) {
    line.replace(tag, QString());
  }
  return line;
}

// The program's words, then the server's (or libpq's) own text.
QString WithServerText(const QString& words, const QString& serverText) {
  return words + QStringLiteral(" (") + serverText + u')';
}

// A null `standby` (no connection, or a server that does not report it) leaves the cause open, so
// the last text names both possibilities; a reported value other than "on" rules the standby out.
QString ReadOnlyWords(PGconn* connection) {
  // Servers from PostgreSQL 14 on report whether they are a standby in recovery.
  const char* standby = connection ? PQparameterStatus(connection, "in_hot_standby") : nullptr;
  if (standby && qstrcmp(standby, "on") == 0) {
    return QStringLiteral(
        "The server is a standby that only serves reads, so it stores no changes; nothing was "
        "stored. Connect the program to the primary server instead");
  }
  if (standby) {
    return QStringLiteral(
        "The server takes no changes in this session, which is set to read only "
        "(default_transaction_read_only, for the login, the database or the server); nothing was "
        "stored. Ask the administrator to allow changes");
  }
  return QStringLiteral(
      "The server takes no changes in this session: it is a standby that only serves reads, or the "
      "session is set to read only (default_transaction_read_only); nothing was stored. Connect "
      "the program to the primary server, or ask the administrator to allow changes");
}

// The time limit and an administrator's cancel arrive under the same SQLSTATE, so the text has to
// name both; `request` decides whether a change or a read is spoken of.
QString CancelledWords(Request request) {
  // The program never cancels a request itself: the server's limit or an administrator did.
  const QString cause = QStringLiteral(
      "it ran past the server's time limit for one statement (statement_timeout), or an "
      "administrator cancelled it");
  if (request == Request::Change) {
    return QStringLiteral(
               "The server cancelled the change before it was done: %1. Nothing was stored; post "
               "it again, or ask the administrator to raise the limit")
        .arg(cause);
  }
  return QStringLiteral(
             "The server cancelled the read before it was done: %1. Nothing was changed; try "
             "again, or ask the administrator to raise the limit")
      .arg(cause);
}

}  // namespace

// The text is copied out of the connection, so it outlives a PQfinish that follows.
QString ConnectionMessage(PGconn* connection) {
  return FirstLine(QString::fromUtf8(PQerrorMessage(connection)));
}

// The primary field comes without severity, position or hint. An error libpq made itself may lack
// that field, so the full message's first line comes next, and the connection's own message last.
QString ServerMessage(PGconn* connection, const PGresult* result) {
  if (result) {
    if (const char* primary = PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY)) {
      return QString::fromUtf8(primary);
    }
    const QString message = FirstLine(QString::fromUtf8(PQresultErrorMessage(result)));
    if (!message.isEmpty()) return message;
  }
  return ConnectionMessage(connection);
}

// A missing result or one without a SQLSTATE matches no special case and reaches the last line,
// which passes on the server's or libpq's plain text.
void ThrowServerError(PGconn* connection, const PGresult* result, Request request) {
  const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
  if (state && qstrcmp(state, kLockNotAvailable) == 0) {
    // A wait for a row names the row it waited for in the error's context ("while updating tuple
    // (0,1) in relation ..."); a wait for the table's own lock (LOCK TABLE, ALTER TABLE) has none.
    if (PQresultErrorField(result, PG_DIAG_CONTEXT)) {
      ThrowDatabaseError(
          QStringLiteral("The row is locked by another user who is changing it; try again when "
                         "they have finished"));
    }
    ThrowDatabaseError(
        QStringLiteral("The table is locked by another user who is changing it (an administrator "
                       "altering it, for example); try again when they have finished"));
  }
  // The error is the server's own answer: a change it refused is rolled back, nothing stored.
  if (state && qstrcmp(state, kReadOnlyTransaction) == 0) {
    ThrowDatabaseError(
        WithServerText(ReadOnlyWords(connection), ServerMessage(connection, result)));
  }
  if (state && qstrcmp(state, kQueryCanceled) == 0) {
    ThrowDatabaseError(WithServerText(CancelledWords(request), ServerMessage(connection, result)));
  }
  ThrowDatabaseError(ServerMessage(connection, result));
}

// The listed states count whatever the severity; another state counts when the severity is FATAL
// or PANIC. The severity is read in its untranslated form, as a server set to another language
// would send a different word in the ordinary field. A null result gives false.
bool EndsSession(const PGresult* result) {
  const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
  const char* severity =
      result ? PQresultErrorField(result, PG_DIAG_SEVERITY_NONLOCALIZED) : nullptr;
  for (const char* ending : {"57P01", "57P02", "57P05"}) {
    if (state && qstrcmp(state, ending) == 0) return true;
  }
  return severity && (qstrcmp(severity, "FATAL") == 0 || qstrcmp(severity, "PANIC") == 0);
}

// A null result counts as failed, since libpq reports PGRES_FATAL_ERROR for it. So do statuses
// outside these two, such as an empty query or a COPY in progress.
bool Succeeded(const PGresult* result) {
  const ExecStatusType status = PQresultStatus(result);
  return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
}

}  // namespace db
