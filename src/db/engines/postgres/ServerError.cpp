/*
 * Puts the failures libpq reports into words a user can act on and throws them as database errors.
 * ThrowServerError chooses by the SQLSTATE of a statement's result. ThrowConnectFailure has no
 * result to ask, so it goes by libpq's password flag and by phrases in the server's text. Where
 * the program explains a cause, the server's text mostly follows in brackets; a failure that
 * neither recognises is passed on in the server's or libpq's own words. EndsSession and Succeeded
 * throw nothing and only classify a result for their callers.
 */
#include "ServerError.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include "ServerWait.h"
#include "db/api/DatabaseError.h"
#include "db/api/WaitObserver.h"

namespace db::postgres {
namespace {

// SQLSTATE codes stay the same whatever language the server writes its messages in, so statements
// are judged by them and not by their text.
constexpr const char* kLockNotAvailable = "55P03";
constexpr const char* kReadOnlyTransaction = "25006";
constexpr const char* kQueryCanceled = "57014";

// libpq's messages end in a line break and may run over several lines. The severity tag is removed
// wherever it stands, since libpq can put its own words about the host in front of it.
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

QString ReadOnlyWords(PGconn* connection) {
  // Servers from PostgreSQL 14 on report whether they are a standby in recovery.
  const char* standby = connection ? PQparameterStatus(connection, "in_hot_standby") : nullptr;
  // Only "on" means a standby. Any other reported value rules one out, which leaves the read-only
  // setting as the cause.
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
  // Reached when the server did not report the parameter or there is no connection to ask, so the
  // message has to name both causes.
  return QStringLiteral(
      "The server takes no changes in this session: it is a standby that only serves reads, or the "
      "session is set to read only (default_transaction_read_only); nothing was stored. Connect "
      "the program to the primary server, or ask the administrator to allow changes");
}

QString CancelledWords(Request request) {
  // A statement the user stopped and one the server cancelled arrive with the same SQLSTATE, so
  // this is asked before any other cause is named.
  if (LastWaitStoppedByUser()) {
    return StoppedAtYourRequest(request == Request::Change ? QStringLiteral("nothing was stored")
                                                           : QStringLiteral("nothing was changed"));
  }
  // Unless the user stopped the wait, the server's limit or an administrator cancelled it.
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

// The limit a refused connection ran into (SQLSTATE 53300), from the server's text: libpq keeps
// no SQLSTATE for a connection that failed to open.
QString ConnectionLimitOf(const QString& text) {
  if (text.contains(QLatin1String("too many connections for role"))) {
    return QStringLiteral("the login's connection limit (its role's CONNECTION LIMIT)");
  }
  if (text.contains(QLatin1String("too many connections for database"))) {
    return QStringLiteral("the database's connection limit (its CONNECTION LIMIT)");
  }
  // The second phrase comes while a few slots are still free but kept for privileged logins; for
  // an ordinary login the same limit is reached.
  if (text.contains(QLatin1String("too many clients")) ||
      text.contains(QLatin1String("remaining connection slots are reserved"))) {
    return QStringLiteral("the server's limit for all its users (max_connections)");
  }
  // Empty tells ThrowConnectFailure that no limit was recognised, and it then shows the text as it
  // came.
  return QString();
}

// A Fetch opening is the second connection, so one more is enough for it. Any other opening is
// told that the program needs two.
QString LimitWords(const QString& limit, Opening opening) {
  if (opening == Opening::Fetch) {
    return QStringLiteral(
               "The rows cannot be read: they come on a second connection with the same login, "
               "which the server refuses because %1 is reached. Ask the administrator to allow "
               "this login one connection more, or close another program connected with it; "
               "nothing was changed")
        .arg(limit);
  }
  return QStringLiteral(
             "The server refuses this login a connection: %1 is reached. The program needs two at "
             "once, the second while it reads a table's rows; ask the administrator to allow them, "
             "or close another program connected with this login")
      .arg(limit);
}

// The password file libpq looked in for this connection: its passfile setting, PGPASSFILE or
// ~/.pgpass, as libpq settled it.
QString PasswordFileOf(PGconn* connection) {
  QString path;
  // PQconninfo returns an allocated array that ends with an entry whose keyword is null, or a null
  // pointer when it fails. The loop stops at either, and PQconninfoFree accepts null.
  PQconninfoOption* options = PQconninfo(connection);
  for (const PQconninfoOption* option = options; option && option->keyword; ++option) {
    if (qstrcmp(option->keyword, "passfile") == 0 && option->val) {
      // decodeName makes a copy, which has to happen before the array that owns option->val is
      // freed.
      path = QFile::decodeName(option->val);
    }
  }
  PQconninfoFree(options);
  return path;
}

// A path as the user would type it into a shell: the home folder as ~, quoted when it must be.
QString ShownPath(const QString& path) {
  const auto shellWord = [](const QString& text) {
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_./@%+=:,-]+$"));
    if (plain.match(text).hasMatch()) return text;
    QString quoted = text;
    // Nothing can be escaped inside single quotes, so each quote in the name closes the string,
    // adds an escaped quote and opens it again: it's becomes 'it'\''s'.
    quoted.replace(u'\'', QLatin1String("'\\''"));
    return u'\'' + quoted + u'\'';
  };
  // The slash at the end keeps /home/ann from matching /home/anna/file. The size test below leaves
  // out an empty home, whose lone slash would match every absolute path.
  const QString home = QDir::homePath() + u'/';
  if (home.size() > 1 && path.startsWith(home)) {
    // The tilde stays outside the quotes because a shell expands it only there: "/home/ann/my
    // pass" is shown as ~/'my pass'.
    return QStringLiteral("~/") + shellWord(path.mid(home.size()));
  }
  return shellWord(path);
}

// Finds out why libpq had no password to send, in the order in which one cause hides the next: no
// path, no regular file, a file open to others, and last a file without a matching line. stat
// follows a symbolic link, so the type and mode tested are those of its target.
QString PasswordWords(PGconn* connection) {
  const QString path = PasswordFileOf(connection);
  if (path.isEmpty()) {
    return QStringLiteral(
        "The server asks for a password, and the program has none: there is no home folder for a "
        "password file");
  }
  const QString shown = ShownPath(path);
  struct stat status {};
  // libpq reads only a regular file, and none that anyone but its owner may read, write or run.
  if (stat(QFile::encodeName(path).constData(), &status) != 0 || !S_ISREG(status.st_mode)) {
    return QStringLiteral(
               "The server asks for a password, and there is no password file %1: put the password "
               "there, in a line host:port:database:login:password, and make the file private with "
               "chmod 600 %1")
        .arg(shown);
  }
  // Any permission bit for group or others is enough: 0600 passes, 0640 does not.
  if (status.st_mode & (S_IRWXG | S_IRWXO)) {
    // Names the gravest access only: 0660 gives "read", 0620 "changed" and 0610 "run".
    const char* access = (status.st_mode & (S_IRGRP | S_IROTH))   ? "read"
                         : (status.st_mode & (S_IWGRP | S_IWOTH)) ? "changed"
                                                                  : "run";
    return QStringLiteral(
               "The server asks for a password, and the password file %1 can be %2 by others, so "
               "it is not used; make it private with chmod 600 %1")
        .arg(shown, QLatin1String(access));
  }
  return QStringLiteral(
             "The server asks for a password, and the password file %1 holds none for this server, "
             "database and login: add a line host:port:database:login:password for them")
      .arg(shown);
}

}  // namespace

QString ConnectionMessage(PGconn* connection) {
  return FirstLine(QString::fromUtf8(PQerrorMessage(connection)));
}

// Prefers the primary message field, which carries no severity tag. A result that libpq made
// itself may lack the field, so its whole text comes next, and the connection's last message
// serves when there is no result or its text is empty.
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

void ThrowServerError(PGconn* connection, const PGresult* result, Request request) {
  // Without a result there is no state, so every test below is passed over and the connection's
  // own message is thrown.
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
    // The connection is handed over too, since whether the server is a standby is a parameter of
    // the connection and not part of the error.
    ThrowDatabaseError(
        WithServerText(ReadOnlyWords(connection), ServerMessage(connection, result)));
  }
  if (state && qstrcmp(state, kQueryCanceled) == 0) {
    ThrowDatabaseError(WithServerText(CancelledWords(request), ServerMessage(connection, result)));
  }
  ThrowDatabaseError(ServerMessage(connection, result));
}

void ThrowConnectFailure(PGconn* connection, Opening opening) {
  const QString text = ConnectionMessage(connection);
  // True only when the server asked for a password and none was available. A wrong password does
  // not come this way and keeps the server's own text.
  if (PQconnectionNeedsPassword(connection)) {
    ThrowDatabaseError(WithServerText(PasswordWords(connection), text));
  }
  // The limit is looked for in the server's text, and that same text is then shown behind the
  // explanation.
  if (const QString limit = ConnectionLimitOf(text); !limit.isEmpty()) {
    ThrowDatabaseError(WithServerText(LimitWords(limit, opening), text));
  }
  ThrowDatabaseError(text);
}

// Tells an error that costs the session from one that costs only the statement. A null result
// carries neither field and gives false.
bool EndsSession(const PGresult* result) {
  const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
  const char* severity =
      result ? PQresultErrorField(result, PG_DIAG_SEVERITY_NONLOCALIZED) : nullptr;
  // These codes mean that the server is closing the connection: an administrator's shutdown, a
  // crash, or a session idle for too long.
  for (const char* ending : {"57P01", "57P02", "57P05"}) {
    if (state && qstrcmp(state, ending) == 0) return true;
  }
  // The severity read above is the nonlocalized one, so these English words match even when the
  // server's messages are in another language.
  return severity && (qstrcmp(severity, "FATAL") == 0 || qstrcmp(severity, "PANIC") == 0);
}

// A null result counts as failed, because PQresultStatus reports it as a fatal error; SendChange
// relies on that when an answer was lost. So does a COMMIT the pipeline skipped after a failed
// change, as its status is neither of these two.
bool Succeeded(const PGresult* result) {
  const ExecStatusType status = PQresultStatus(result);
  return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
}

}  // namespace db::postgres
