/*
 * Gives each test a schema of its own on a shared PostgreSQL server, and ways to end sessions or
 * bring the server down under the program. The server's conninfo comes from a file named by an
 * environment variable; the folder of that file is also what the cluster script is given. One
 * libpq connection, raw_, serves the test's own SQL, while the program gets a connection string
 * that leads to the same schema. Whatever replaces the session behind raw_ must set its search
 * path again.
 */
#include "TestServer.h"

#include <libpq-fe.h>

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QThread>
#include <csignal>
#include <stdexcept>

namespace test_support {
namespace {

constexpr const char* kConninfoFileVariable = "ORDERS_TEST_POSTGRES_CONNINFO_FILE";

std::runtime_error Failure(const QString& message) {
  return std::runtime_error(message.toStdString());
}

QString ReadServerConninfo() {
  return ReadConninfoFile(kConninfoFileVariable, QStringLiteral("the test server"));
}

// Takes commands and queries alike and discards any rows. The message is copied before PQclear,
// which frees it.
void Run(pg_conn* connection, const QString& sql) {
  PGresult* result = PQexec(connection, sql.toUtf8().constData());
  const ExecStatusType status = PQresultStatus(result);
  const QString message = QString::fromUtf8(PQresultErrorMessage(result));
  PQclear(result);
  if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
    throw Failure(QStringLiteral("%1\n in: %2").arg(message, sql));
  }
}

}  // namespace

// The caller owns the connection and ends it with PQfinish. A failed attempt also leaves an object
// to finish, after its message has been copied.
pg_conn* ConnectTo(const QString& conninfo, const QString& server) {
  pg_conn* connection = PQconnectdb(conninfo.toUtf8().constData());
  if (PQstatus(connection) != CONNECTION_OK) {
    const QString message = QString::fromUtf8(PQerrorMessage(connection));
    PQfinish(connection);
    throw Failure(QStringLiteral("%1 cannot be reached: %2").arg(server, message));
  }
  return connection;
}

// Tells two failures apart: the variable is unset when the test runs outside ctest, and the file
// is missing when the server did not start. Trimming drops the line end after the conninfo.
QString ReadConninfoFile(const char* variable, const QString& server) {
  const QString path = qEnvironmentVariable(variable);
  if (path.isEmpty()) {
    throw Failure(QStringLiteral("%1 is not set: run the server tests through ctest, which starts "
                                 "%2")
                      .arg(QLatin1String(variable), server));
  }
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    throw Failure(QStringLiteral("%1 did not start: %2 is missing").arg(server, path));
  }
  return QString::fromUtf8(file.readAll()).trimmed();
}

// Takes the value up to the next white space, so a quoted value with spaces is cut short. From
// "host=/tmp/pg port=5433", "port" gives "5433"; an absent keyword gives an empty string. The
// keyword must start the text or follow white space, so that it does not match the tail of a
// longer one.
QString ConninfoSetting(const QString& conninfo, const QString& keyword) {
  const QRegularExpression pattern(QStringLiteral("(?:^|\\s)%1=(\\S+)").arg(keyword));
  return pattern.match(conninfo).captured(1);
}

QString quotedServerIdentifier(const QString& name) {
  QString quoted = name;
  quoted.replace(u'"', QLatin1String("\"\""));
  return u'"' + quoted + u'"';
}

TestServer::TestServer() : server_(ReadServerConninfo()) {
  // 64 random bits as 16 hexadecimal digits, padded with zeros: 255 gives test_00000000000000ff.
  // Such a name needs no quoting in the SQL below and keeps tests running side by side apart.
  schema_ = QStringLiteral("test_%1").arg(QRandomGenerator::system()->generate64(), 16, 16,
                                          QLatin1Char('0'));
  raw_ = ConnectTo(server_, QStringLiteral("the test server"));
  Run(raw_, QStringLiteral("SET client_min_messages = warning"));  // no notices of the cleanup
  Run(raw_, QStringLiteral("CREATE SCHEMA ") + schema_);
  Run(raw_, QStringLiteral("SET search_path TO ") + schema_);
}

// Joins a schema that another owner made and will drop: nothing is created here, and the
// destructor only disconnects. The name goes into the SQL unquoted.
TestServer::TestServer(const QString& serverConninfo, const QString& schema)
    : server_(serverConninfo), schema_(schema), ownsSchema_(false) {
  raw_ = ConnectTo(server_, QStringLiteral("the test server"));
  Run(raw_, QStringLiteral("SET search_path TO ") + schema_);
}

TestServer::~TestServer() {
  if (!ownsSchema_) {
    PQfinish(raw_);
    return;
  }
  // An exception must not leave a destructor, which would end the whole test process.
  try {
    Run(raw_, QStringLiteral("DROP SCHEMA ") + schema_ + QStringLiteral(" CASCADE"));
  } catch (const std::runtime_error&) {
    // The server went away with the schema; the cluster is thrown away at the end anyway.
  }
  PQfinish(raw_);
}

QString TestServer::conninfo() const {
  // The search path travels as a startup option, so every connection made with this conninfo lands
  // in the schema without a statement of its own.
  return QStringLiteral("%1 options='-c search_path=%2'").arg(server_, schema_);
}

QString TestServer::connectionString() const {
  return QStringLiteral("Provider=PostgreSQL;Data Source=\"%1\"").arg(conninfo());
}

void TestServer::execute(const QString& sql) const {
  Run(raw_, sql);
}

// Gives the value as the server's text whatever its type: a count of 3 comes back as "3", and
// callers convert it. A statement that returns no result set throws.
QVariant TestServer::scalar(const QString& sql) const {
  PGresult* result = PQexec(raw_, sql.toUtf8().constData());
  if (PQresultStatus(result) != PGRES_TUPLES_OK) {
    const QString message = QString::fromUtf8(PQresultErrorMessage(result));
    PQclear(result);
    throw Failure(QStringLiteral("%1\n in: %2").arg(message, sql));
  }
  QVariant value;
  if (PQntuples(result) > 0 && !PQgetisnull(result, 0, 0)) {
    value = QString::fromUtf8(PQgetvalue(result, 0, 0));
  }
  PQclear(result);
  return value;
}

// The caller must end this connection with PQfinish; the destructor knows only raw_.
pg_conn* TestServer::connectAnother() const {
  return ConnectTo(conninfo(), QStringLiteral("the test server"));
}

QString TestServer::socketPath() const {
  // PostgreSQL names its socket after the port, inside the folder given as host: /tmp/pg and 5433
  // give /tmp/pg/.s.PGSQL.5433.
  return QStringLiteral("%1/.s.PGSQL.%2")
      .arg(ConninfoSetting(server_, QStringLiteral("host")),
           ConninfoSetting(server_, QStringLiteral("port")));
}

QString TestServer::conninfoThrough(int port) const {
  // The test server has no certificate: over TCP the program would otherwise ask for one.
  return conninfo() + QStringLiteral(" host=127.0.0.1 port=%1 sslmode=disable").arg(port);
}

namespace {

// The tail of a query, to follow a select list. It leaves out the asking session, so that raw_
// neither ends nor counts itself.
QString SessionsOf(const QString& applicationName) {
  return QStringLiteral(
             "FROM pg_stat_activity WHERE application_name = '%1' AND pid <> "
             "pg_backend_pid()")
      .arg(applicationName);
}

}  // namespace

int TestServer::terminateSessions(const QString& applicationName) const {
  // The WHERE clause does the work: it signals each chosen session and keeps the pids for which
  // that succeeded, joined as "101,102". With none, coalesce turns the null into an empty string.
  const QString ended =
      // Materialized, so that no session but the chosen ones is handed to pg_terminate_backend.
      scalar(QStringLiteral("WITH chosen AS MATERIALIZED (SELECT pid ") +
             SessionsOf(applicationName) +
             QStringLiteral(") SELECT coalesce(string_agg(pid::text, ','), '') FROM chosen "
                            "WHERE pg_terminate_backend(pid)"))
          .toString();
  if (ended.isEmpty()) return 0;
  // pg_terminate_backend only asks; a session is gone once its process has ended. The client
  // may have opened new ones meanwhile.
  for (int check = 0; check < 1000; ++check) {
    const QString left = QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE pid IN (%1)");
    // Watches those pids rather than the application name. The count comes from the commas:
    // "101,102" has one, so two sessions ended.
    if (scalar(left.arg(ended)).toInt() == 0) return static_cast<int>(ended.count(u',')) + 1;
    QThread::msleep(20);
  }
  throw Failure(QStringLiteral("the sessions of %1 did not end").arg(applicationName));
}

void TestServer::awaitSessionsEnded(const QString& applicationName, int remaining) const {
  // Up to 1000 checks 20 ms apart, some 20 seconds. Sessions are counted by name here, so ones
  // opened during the wait count too.
  for (int check = 0; check < 1000; ++check) {
    if (scalar(QStringLiteral("SELECT count(*) ") + SessionsOf(applicationName)).toInt() <=
        remaining) {
      return;
    }
    QThread::msleep(20);
  }
  throw Failure(QStringLiteral("the sessions of %1 did not end").arg(applicationName));
}

void TestServer::restartServer() {
  runClusterScript(QStringLiteral("restart"));
}

void TestServer::crashServer() {
  runClusterScript(QStringLiteral("crash"));
}

void TestServer::crashServerProcess(int pid) {
  // The server ends every other process and recovers from its log before it takes a connection,
  // but a connection may come before it has seen the process end, and be ended with the others.
  // Recovery discards the statistics and stamps their reset, which tells that it has run.
  const char* statisticsReset = "SELECT stats_reset::text FROM pg_stat_bgwriter";
  // Must be read before the kill, or there is nothing to tell the recovered server from the old
  // one.
  const QString resetBefore = scalar(QString::fromLatin1(statisticsReset)).toString();
  if (::kill(pid, SIGKILL) != 0) {
    throw Failure(QStringLiteral("the server process %1 could not be killed").arg(pid));
  }
  for (int attempt = 0; attempt < 1000; ++attempt) {
    PQreset(raw_);
    bool recovered = false;
    if (PQstatus(raw_) == CONNECTION_OK) {
      // Not through scalar(), which would throw: a session ended in the middle of this query only
      // means another attempt.
      PGresult* reset = PQexec(raw_, statisticsReset);
      recovered = PQresultStatus(reset) == PGRES_TUPLES_OK && PQntuples(reset) == 1 &&
                  QString::fromUtf8(PQgetvalue(reset, 0, 0)) != resetBefore;
      PQclear(reset);
    }
    if (recovered) {
      // PQreset began a new session, which has lost the settings made by the constructor.
      Run(raw_, QStringLiteral("SET client_min_messages = warning"));
      Run(raw_, QStringLiteral("SET search_path TO ") + schema_);
      return;
    }
    QThread::msleep(20);
  }
  throw Failure(QStringLiteral("the test server did not recover from the crash of a process"));
}

// Does not reconnect raw_, unlike restartServer() and crashServer().
void TestServer::killServer() {
  RunClusterScript({QStringLiteral("kill"), ServerStateFolder()});
}

QString ServerStateFolder() {
  return QFileInfo(qEnvironmentVariable(kConninfoFileVariable)).path();
}

void RunClusterScript(const QStringList& arguments) {
  QProcess script;
  script.setProcessChannelMode(QProcess::ForwardedChannels);
  script.start(QStringLiteral("bash"),
               QStringList{QStringLiteral(ORDERS_POSTGRES_CLUSTER_SCRIPT)} + arguments);
  // waitForFinished is false both when bash cannot start and when two minutes pass. The script's
  // own output goes to the test's, so the exception names only the arguments.
  if (!script.waitForFinished(120000) || script.exitStatus() != QProcess::NormalExit ||
      script.exitCode() != 0) {
    throw Failure(QStringLiteral("postgres-cluster.sh %1 failed").arg(arguments.join(u' ')));
  }
}

// For commands after which the server takes connections again: raw_ is reconnected once, without
// retries, so the script must not return before the server is ready.
void TestServer::runClusterScript(const QString& command) {
  RunClusterScript({command, ServerStateFolder()});
  PQreset(raw_);
  if (PQstatus(raw_) != CONNECTION_OK) {
    throw Failure(QStringLiteral("the test server cannot be reached after: %1").arg(command));
  }
  Run(raw_, QStringLiteral("SET client_min_messages = warning"));
  Run(raw_, QStringLiteral("SET search_path TO ") + schema_);
}

}  // namespace test_support
