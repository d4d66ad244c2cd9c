// Failures of the server that the user can act on, told in the program's words: what happened,
// whether anything was stored, what to do, and the server's own text at the end.
#include <libpq-fe.h>

#include <functional>
#include <memory>

#include "GoogleTestSupport.h"
#include "TestDatabase.h"
#include "TestServer.h"

namespace {

using test_support::TestServer;

const QString kCancelledRead = QStringLiteral(
    "The server cancelled the read before it was done: it ran past the server's time limit for "
    "one statement (statement_timeout), or an administrator cancelled it. Nothing was changed; "
    "try again, or ask the administrator to raise the limit");
const QString kCancelledChange = QStringLiteral(
    "The server cancelled the change before it was done: it ran past the server's time limit for "
    "one statement (statement_timeout), or an administrator cancelled it. Nothing was stored; "
    "post it again, or ask the administrator to raise the limit");
const QString kStatementTimeout = QStringLiteral("canceling statement due to statement timeout");

// What the program asks of the server once the table is open.
enum class Request { ReadCommand, RefreshTable, UpdateRow };

struct RefusalCase {
  std::string name;
  QString settings;  // -c settings of the program's sessions
  QString before;    // run on the test's own connection once the table is open; may leave its
                     // transaction open, which is rolled back after the request
  Request request;
  QString message;  // the whole message, the server's text included
  friend void PrintTo(const RefusalCase& refusal, std::ostream* out) { *out << refusal.name; }
};

class ServerRefusal : public testing::TestWithParam<RefusalCase> {
 protected:
  ServerRefusal() {
    server_.execute(
        QStringLiteral("CREATE TABLE t (k integer PRIMARY KEY, c text); INSERT INTO t VALUES (1, "
                       "'a')"));
  }
  TestServer server_;
};

TEST_P(ServerRefusal, SaysWhatHappenedAndStoresNothing) {
  const RefusalCase& refusal = GetParam();
  std::unique_ptr<db::Connection> connection = db::OpenConnection(
      QStringLiteral("Provider=PostgreSQL;Data Source=\"%1 options='-c search_path=%2 %3'\"")
          .arg(server_.conninfo(), server_.schema(), refusal.settings));
  std::unique_ptr<db::Cursor> rows = connection->openTable(QStringLiteral("t"));
  ASSERT_EQ(rows->rowCount(), 1);
  server_.execute(refusal.before);
  const std::function<void()> requests[] = {
      [&] { connection->openCommand(QStringLiteral("SELECT k FROM slow"), {}); },
      [&] { rows->refresh(); },
      [&] {
        rows->updateRow(0, {{1, QStringLiteral("b")}});
      },
  };
  const QString message = DatabaseMessageOf(requests[static_cast<int>(refusal.request)]);
  if (PQtransactionStatus(server_.raw()) != PQTRANS_IDLE)
    server_.execute(QStringLiteral("ROLLBACK"));
  EXPECT_EQ(message, refusal.message);
  ASSERT_EQ(rows->rowCount(), 1);
  EXPECT_EQ(rows->value(0, 1).text.toString(), QStringLiteral("a"));
  EXPECT_EQ(server_.scalar(QStringLiteral("SELECT string_agg(k || c, ',') FROM t")).toString(),
            QStringLiteral("1a"));
}

// The limit is far above what the quick requests take and below the 3 s lock wait, so that the
// statement that waits is the one it ends.
const QString kTimeLimit = QStringLiteral("-c statement_timeout=1s");

INSTANTIATE_TEST_SUITE_P(
    Refusals, ServerRefusal,
    testing::Values(
        RefusalCase{"StatementTimeoutOnACommandsRead", kTimeLimit,
                    QStringLiteral("CREATE VIEW slow AS SELECT k FROM t WHERE pg_sleep(60) IS "
                                   "NOT NULL"),
                    Request::ReadCommand,
                    kCancelledRead + QStringLiteral(" (") + kStatementTimeout + u')'},
        // The rows come on a second connection, which waits for the table an administrator
        // holds.
        RefusalCase{"StatementTimeoutOnATablesRows", kTimeLimit,
                    QStringLiteral("BEGIN; LOCK TABLE t IN ACCESS EXCLUSIVE MODE"),
                    Request::RefreshTable,
                    kCancelledRead + QStringLiteral(" (") + kStatementTimeout + u')'},
        RefusalCase{"StatementTimeoutOnAChange", kTimeLimit,
                    QStringLiteral("CREATE FUNCTION slow() RETURNS trigger LANGUAGE plpgsql AS "
                                   "$$BEGIN PERFORM pg_sleep(60); RETURN NEW; END$$; "
                                   "CREATE TRIGGER slow BEFORE UPDATE ON t FOR EACH ROW "
                                   "EXECUTE FUNCTION slow()"),
                    Request::UpdateRow,
                    kCancelledChange + QStringLiteral(" (") + kStatementTimeout + u')'},
        // A standby in recovery refuses the change's first statement with the same SQLSTATE:
        // see tests/db/standby.
        RefusalCase{"ReadOnlySession", QStringLiteral("-c default_transaction_read_only=on"),
                    QStringLiteral("SELECT 1"), Request::UpdateRow,
                    QStringLiteral("The server takes no changes in this session, which is set to "
                                   "read only (default_transaction_read_only, for the login, the "
                                   "database or the server); nothing was stored. Ask the "
                                   "administrator to allow changes (cannot execute UPDATE in a "
                                   "read-only transaction)")}),
    CaseName());

// A login the server lets have one connection at a time, while the program needs two: its
// session, and the one a table's rows are read on.
class ConnectionLimit : public testing::Test {
 protected:
  ConnectionLimit() : login_(server_.schema() + QStringLiteral("_limited")) {
    server_.execute(
        QStringLiteral("CREATE TABLE t (k integer PRIMARY KEY); INSERT INTO t VALUES (1); "
                       "CREATE ROLE %1 LOGIN CONNECTION LIMIT 1; GRANT USAGE ON SCHEMA %2 TO %1; "
                       "GRANT SELECT ON t TO %1")
            .arg(login_, server_.schema()));
  }
  ~ConnectionLimit() override {
    server_.execute(QStringLiteral("DROP OWNED BY %1; DROP ROLE %1").arg(login_));
  }
  QString conninfo() const { return server_.conninfo() + QStringLiteral(" user=") + login_; }
  QString refusedText() const {
    return QStringLiteral("too many connections for role \"%1\")").arg(login_);
  }

  TestServer server_;
  const QString login_;
};

TEST_F(ConnectionLimit, TheSecondConnectionForTheRowsIsTheOneRefused) {
  std::unique_ptr<db::Connection> connection =
      db::OpenConnection(QStringLiteral("Provider=PostgreSQL;Data Source=\"%1\"").arg(conninfo()));
  const QString message = DatabaseMessageOf([&] { connection->openTable(QStringLiteral("t")); });
  EXPECT_TRUE(message.startsWith(QStringLiteral(
      "The rows cannot be read: they come on a second connection with the same login, which the "
      "server refuses because the login's connection limit (its role's CONNECTION LIMIT) is "
      "reached. Ask the administrator to allow this login one connection more, or close another "
      "program connected with it; nothing was changed (")))
      << message.toStdString();
  EXPECT_TRUE(message.endsWith(refusedText())) << message.toStdString();
  // The session itself was never in question.
  server_.execute(QStringLiteral("ALTER ROLE %1 CONNECTION LIMIT -1").arg(login_));
  EXPECT_EQ(connection->openTable(QStringLiteral("t"))->rowCount(), 1);
}

TEST_F(ConnectionLimit, ASessionRefusedSaysTheProgramNeedsTwo) {
  pg_conn* other = PQconnectdb(conninfo().toUtf8().constData());
  ASSERT_EQ(PQstatus(other), CONNECTION_OK) << PQerrorMessage(other);
  const QString message = DatabaseMessageOf([&] {
    db::OpenConnection(QStringLiteral("Provider=PostgreSQL;Data Source=\"%1\"").arg(conninfo()));
  });
  PQfinish(other);
  EXPECT_TRUE(message.startsWith(QStringLiteral(
      "The server refuses this login a connection: the login's connection limit (its role's "
      "CONNECTION LIMIT) is reached. The program needs two at once, the second while it reads a "
      "table's rows; ask the administrator to allow them, or close another program connected "
      "with this login (")))
      << message.toStdString();
  EXPECT_TRUE(message.endsWith(refusedText())) << message.toStdString();
}

}  // namespace
