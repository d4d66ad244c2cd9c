#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

struct pg_conn;

namespace test_support {

// A schema of its own on the throwaway PostgreSQL server that the test command starts (see
// scripts/postgres-cluster.sh), reached through a raw libpq connection of its own that plays the
// part of another user. The schema is first on the search path of every connection string this
// hands out, so tests that run side by side never see each other's tables; it is dropped at the
// end. When the server cannot be reached the constructor throws std::runtime_error, which fails
// the test: a server test never passes without its server.
class TestServer {
 public:
  TestServer();
  // The schema `schema` on another server that holds a copy of it, such as a standby of the test
  // server (`serverConninfo` names its socket folder, port, user and database): nothing is made
  // there, and nothing dropped.
  TestServer(const QString& serverConninfo, const QString& schema);
  ~TestServer();
  TestServer(const TestServer&) = delete;
  TestServer& operator=(const TestServer&) = delete;

  // A libpq connection string for the test schema, as the server's superuser. A setting added at
  // the end (another "user=") replaces the one before it.
  QString conninfo() const;
  // The same wrapped for the program: "Provider=PostgreSQL;Data Source=\"...\"".
  QString connectionString() const;
  const QString& schema() const { return schema_; }

  // Runs one or more statements on the raw connection; throws std::runtime_error on failure.
  void execute(const QString& sql) const;
  // The first column of the first row as the server's text of it; a null QVariant for null or no
  // row.
  QVariant scalar(const QString& sql) const;
  pg_conn* raw() const { return raw_; }

  // Another raw connection to the test schema, owned by the caller (PQfinish it).
  pg_conn* connectAnother() const;

  // The server's Unix socket file, for a relay in front of it.
  QString socketPath() const;
  // conninfo() reached over TCP through a relay on `port` of 127.0.0.1.
  QString conninfoThrough(int port) const;
  // Ends, as an administrator's pg_terminate_backend does, every session whose application_name
  // is `applicationName`, and waits until the server has let them go; the number ended.
  int terminateSessions(const QString& applicationName) const;
  // Waits until the server has ended every session of `applicationName` but `remaining`.
  void awaitSessionsEnded(const QString& applicationName, int remaining = 0) const;
  // Restarts the server as an administrator would (pg_ctl restart -m fast) and connects again.
  // Only for a server of its own (ORDERS_TEST_FAULT_SERVER_PROPERTIES): others' tests would fail.
  void restartServer();
  // Kills every process of the server at once, as a power cut ends them, and starts it again,
  // which recovers from its log; then connects again. Only for a server of its own, as above.
  void crashServer();
  // Kills every process of the server as crashServer() does, and leaves it stopped, as a primary
  // lost for good; crashServer() starts it again and connects. Only for a server of its own.
  void killServer();
  // Kills one server process (SIGKILL): the server then ends all the others and recovers from its
  // log without a restart of its own. Waits until it takes connections again, and connects.
  void crashServerProcess(int pid);

 private:
  void runClusterScript(const QString& command);

  QString server_;  // socket folder, port, superuser and database, from the test command or caller
  QString schema_;  // "test_" and random hexadecimal digits
  bool ownsSchema_ = true;  // made by this, and dropped at the end
  pg_conn* raw_ = nullptr;
};

// The folder in which the test command started the server (scripts/postgres-cluster.sh's
// STATE_FOLDER), for the script's commands on it.
QString ServerStateFolder();
// Runs scripts/postgres-cluster.sh with `arguments`; throws std::runtime_error when it fails.
void RunClusterScript(const QStringList& arguments);

// The value of `keyword` in a plain "keyword=value ..." connection string.
QString ConninfoSetting(const QString& conninfo, const QString& keyword);

// A raw connection, owned by the caller (PQfinish it); throws std::runtime_error, naming
// `server`, when it cannot be made.
pg_conn* ConnectTo(const QString& conninfo, const QString& server);

// The libpq connection string of a server the test command started, from the file the environment
// variable `variable` names; throws std::runtime_error, naming `server`, when there is none.
QString ReadConninfoFile(const char* variable, const QString& server);

// Quotes a name for PostgreSQL SQL.
QString quotedServerIdentifier(const QString& name);

}  // namespace test_support
