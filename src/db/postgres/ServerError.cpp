/*
 * Turns failed libpq results and connections into messages for the user, and reads from a result's
 * error fields whether the session is ending or the command succeeded.
 */
#include "ServerError.h"

#include "db/DatabaseError.h"

namespace db {
namespace {

// The SQLSTATE for a lock that could not be had in time.
constexpr const char* kLockNotAvailable = "55P03";

QString FirstLine(const QString& text) {
  QString line = text.section(u'\n', 0, 0).trimmed();
  // The tag is removed wherever it stands, as libpq may put connection details before it:
  // "connection failed: FATAL:  no such role" becomes "connection failed: no such role".
  for (const QLatin1String tag : {QLatin1String("FATAL:  "), QLatin1String("ERROR:  ")}) {
    line.replace(tag, QString());
  }
  return line;
}

}  // namespace

QString ConnectionMessage(PGconn* connection) {
  return FirstLine(QString::fromUtf8(PQerrorMessage(connection)));
}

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

// A null result is allowed and ends in the connection's own message.
void ThrowServerError(PGconn* connection, const PGresult* result) {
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
  ThrowDatabaseError(ServerMessage(connection, result));
}

bool EndsSession(const PGresult* result) {
  const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
  // The non-localized field is needed because the ordinary severity is translated to the server's
  // language and would not match "FATAL".
  const char* severity =
      result ? PQresultErrorField(result, PG_DIAG_SEVERITY_NONLOCALIZED) : nullptr;
  // Tested apart from the severity, since a notice can carry one of these codes without being
  // fatal.
  for (const char* ending : {"57P01", "57P02", "57P05"}) {
    if (state && qstrcmp(state, ending) == 0) return true;
  }
  return severity && (qstrcmp(severity, "FATAL") == 0 || qstrcmp(severity, "PANIC") == 0);
}

// A null result counts as failed, because PQresultStatus reports a fatal error for it. A
// single-row result is not counted as success here.
bool Succeeded(const PGresult* result) {
  const ExecStatusType status = PQresultStatus(result);
  return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
}

}  // namespace db
