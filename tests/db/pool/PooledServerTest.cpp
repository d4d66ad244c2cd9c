// The program behind a pooler in transaction mode (PgBouncer) that another program shares: the
// pool has one server connection for their login, which each of them gets in turn, for one
// transaction at a time, with whatever the other left set on it. The program reads and writes
// right whatever the other program has set there, waits for a lock no longer than its own bound,
// and leaves nothing of its own set for the other program.
#include <libpq-fe.h>

#include <QFile>
#include <functional>
#include <memory>
#include <stdexcept>

#include "EngineDatabase.h"
#include "EveryRow.h"
#include "GoogleTestSupport.h"
#include "TestDatabase.h"
#include "TestServer.h"
#include "core/Exception.h"
#include "db/api/Connection.h"
#include "db/values/StoredDateTime.h"

namespace {

using test_support::TestServer;

struct Setting {
  const char* name;
  const char* value;  // as SHOW writes it
};

// Another program's settings, none of them this program's. They are the defaults of the pool's
// login, and the other program sets them again on the shared server connection: PgBouncer by
// itself gives each client its own DateStyle on every server connection it hands it, so another
// DateStyle reaches this program as the login's default.
constexpr Setting kOtherProgramsSettings[] = {{"DateStyle", "SQL, DMY"},
                                              {"IntervalStyle", "sql_standard"},
                                              {"extra_float_digits", "-3"},
                                              {"lock_timeout", "0"}};

// Columns of the orders table: the helpers' own, then a float, a real and an interval.
enum OrderColumn {
  kNumber,
  kCustomer,
  kOrderDate,
  kFreight,
  kReceiver,
  kWeight,
  kVolume,
  kPreparation
};

const QString kRowLocked = QStringLiteral(
    "The row is locked by another user who is changing it; try again when they have finished");
const QString kTableLocked = QStringLiteral(
    "The table is locked by another user who is changing it (an administrator altering it, for "
    "example); try again when they have finished");

QString PoolConninfo() {
  return test_support::ReadConninfoFile("ORDERS_TEST_POOL_CONNINFO_FILE",
                                        QStringLiteral("the pool in front of the test server"));
}

// The first value of the answer to `sql`; throws when the server refuses it.
QString Ask(PGconn* connection, const QString& sql) {
  PGresult* result = PQexec(connection, sql.toUtf8().constData());
  const ExecStatusType status = PQresultStatus(result);
  const QString value = status == PGRES_TUPLES_OK && PQntuples(result) > 0
                            ? QString::fromUtf8(PQgetvalue(result, 0, 0))
                            : QString();
  const std::string message = PQresultErrorMessage(result);
  PQclear(result);
  if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
    throw std::runtime_error(message + " in: " + sql.toStdString());
  }
  return value;
}

QString DateText(const db::CellValue& value) {
  if (value.kind != db::CellValue::Kind::Real) return QStringLiteral("(not a date)");
  return db::FormatStoredDateTime(value.real).value_or(QStringLiteral("(no text form)"));
}

// The orders tables in a schema of their own, and a login of the pool for this test alone, whose
// one server connection this program and the other program share.
class PooledServer : public testing::Test {
 protected:
  PooledServer()
      : login_(server_.schema() + QStringLiteral("_pool")),
        pool_(PoolConninfo() + QStringLiteral(" user=") + login_) {
    server_.execute(OrderTablesSql(Engine::Postgres));
    server_.execute(
        QStringLiteral("ALTER TABLE 訂貨主檔 ADD COLUMN 重量 double precision, ADD COLUMN 體積 "
                       "real, ADD COLUMN 備貨 interval; UPDATE 訂貨主檔 SET 重量 = 1 / "
                       "3::float8, 體積 = 0.1234567, 備貨 = '1 day 2 hours'"));
    // PgBouncer refuses startup options: the schema comes first for the login itself.
    QString login = QStringLiteral(
                        "CREATE ROLE %1 LOGIN IN ROLE CURRENT_USER; "
                        "ALTER ROLE %1 SET search_path = %2; ")
                        .arg(login_, server_.schema());
    for (const Setting& setting : kOtherProgramsSettings) {
      login += QStringLiteral("ALTER ROLE %1 SET %2 = '%3'; ")
                   .arg(login_, QLatin1String(setting.name), QLatin1String(setting.value));
    }
    server_.execute(login);
    otherProgram_ = test_support::ConnectTo(pool_, QStringLiteral("the pool"));
  }

  ~PooledServer() override {
    PQfinish(otherProgram_);
    try {
      // The pool keeps its server connection open for the next client; none comes.
      server_.execute(QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                                     "WHERE usename = '%1'; DROP ROLE %1")
                          .arg(login_));
    } catch (const std::runtime_error& failure) {
      ADD_FAILURE() << "the pool's login was not dropped: " << failure.what();
    }
  }

  std::unique_ptr<db::Connection> connectProgram() const {
    return db::OpenConnection(QStringLiteral("Provider=PostgreSQL;Data Source=\"%1\"").arg(pool_));
  }

  // The other program sets its own settings for its session, that is on the shared server
  // connection, where they stay for whoever gets it next.
  void setOtherProgramsSettings() {
    for (const Setting& setting : kOtherProgramsSettings) {
      Ask(otherProgram_, QStringLiteral("SET %1 = '%2'")
                             .arg(QLatin1String(setting.name), QLatin1String(setting.value)));
    }
  }

  QString shownToOtherProgram(const char* setting) {
    return Ask(otherProgram_, QStringLiteral("SHOW %1").arg(QLatin1String(setting)));
  }

  TestServer server_;
  QString login_;
  QString pool_;  // the conninfo of the pool's login
  PGconn* otherProgram_ = nullptr;
};

// The rows of the orders, whichever way they come: exactly as stored, in the forms the program
// reads.
void ExpectOrdersAsStored(const db::Cursor& orders) {
  ASSERT_EQ(orders.rowCount(), 3);
  EXPECT_EQ(DateText(orders.value(0, kOrderDate)), QStringLiteral("1996-07-04 00:00:00"));
  EXPECT_EQ(DateText(orders.value(1, kOrderDate)), QStringLiteral("1996-07-05 09:30:00"));
  EXPECT_EQ(orders.value(0, kFreight).integer, 323800);
  EXPECT_EQ(orders.value(1, kFreight).integer, 116100);
  EXPECT_EQ(orders.value(0, kWeight).real, 1.0 / 3);
  EXPECT_EQ(orders.value(0, kVolume).real, static_cast<double>(0.1234567f));
  EXPECT_EQ(orders.value(0, kPreparation).text.toString(), QStringLiteral("1 day 02:00:00"));
}

// The other program runs between each of this program's requests, on the one server connection.
TEST_F(PooledServer, ReadsAndWritesExactlyOnAServerConnectionAnotherProgramHasSetUp) {
  std::unique_ptr<db::Connection> connection = connectProgram();
  const struct {
    const char* name;
    std::function<std::unique_ptr<db::Cursor>()> open;
  } reads[] = {
      {"the table, copied on a connection of its own",
       [&] { return connection->openTable(QStringLiteral("訂貨主檔")); }},
      {"a command, on the session",
       [&] {
         return connection->openCommand(QStringLiteral("SELECT * FROM 訂貨主檔 ORDER BY 訂單號碼"),
                                        {});
       }},
  };
  for (const auto& read : reads) {
    SCOPED_TRACE(read.name);
    setOtherProgramsSettings();
    ExpectOrdersAsStored(*read.open());
  }

  std::unique_ptr<db::Cursor> orders = connection->openTable(QStringLiteral("訂貨主檔"));
  const double later = 35251.25;
  setOtherProgramsSettings();
  orders->updateRow(0, {{kOrderDate, later},
                        {kFreight, qint64{123456}},
                        {kWeight, 2.0 / 3},
                        {kVolume, static_cast<double>(0.7654321f)}});
  // What the server answered the change with, as it stored it.
  EXPECT_EQ(DateText(orders->value(0, kOrderDate)), db::FormatStoredDateTime(later).value());
  EXPECT_EQ(orders->value(0, kFreight).integer, 123456);
  EXPECT_EQ(orders->value(0, kWeight).real, 2.0 / 3);
  EXPECT_EQ(orders->value(0, kVolume).real, static_cast<double>(0.7654321f));
  // The next change is guarded by those values: read otherwise than stored, no row would match.
  setOtherProgramsSettings();
  EXPECT_EQ(DatabaseMessageOf([&] {
              orders->updateRow(0, {{kWeight, 0.25}, {kOrderDate, later + 1}});
            }),
            QStringLiteral("(no exception)"));
  EXPECT_EQ(
      server_
          .scalar(QStringLiteral("SELECT concat_ws(' ', 訂單日期, 運費, 重量, 體積) FROM "
                                 "訂貨主檔 WHERE 訂單號碼 = 10248"))
          .toString(),
      db::FormatStoredDateTime(later + 1).value() + QStringLiteral(" 12.3456 0.25 0.7654321"));
  setOtherProgramsSettings();
  orders->refresh();
  EXPECT_EQ(DateText(orders->value(0, kOrderDate)), db::FormatStoredDateTime(later + 1).value());
  EXPECT_EQ(orders->value(0, kWeight).real, 0.25);
}

TEST_F(PooledServer, LeavesNoneOfItsSettingsToTheOtherProgram) {
  setOtherProgramsSettings();  // before the program connects
  std::unique_ptr<db::Connection> connection = connectProgram();
  std::unique_ptr<db::Cursor> orders = connection->openTable(QStringLiteral("訂貨主檔"));
  ASSERT_EQ(orders->rowCount(), 3);
  EXPECT_EQ(connection->openCommand(QStringLiteral("SELECT * FROM 訂貨主檔"), {})->rowCount(), 3);
  orders->updateRow(0, {{kWeight, 0.5}});
  for (const Setting& setting : kOtherProgramsSettings) {
    EXPECT_EQ(shownToOtherProgram(setting.name), QString::fromLatin1(setting.value))
        << setting.name;
  }
  EXPECT_EQ(server_
                .scalar(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE usename = '%1'")
                            .arg(login_))
                .toString(),
            QStringLiteral("1"))
      << "the pool ran both programs on one server connection";
}

// A third user, straight on the server, holds a lock in a transaction left open while the program
// asks for what it holds, on a server connection where the other program has set no bound on a
// lock's wait.
struct LockCase {
  std::string name;
  QString held;  // run in the third user's transaction
  std::function<void(db::Connection&, db::Cursor&)> request;
  QString message;
  friend void PrintTo(const LockCase& lock, std::ostream* out) { *out << lock.name; }
};

class PooledServerLock : public PooledServer, public testing::WithParamInterface<LockCase> {};

TEST_P(PooledServerLock, IsWaitedForWithinTheProgramsOwnBoundAndReported) {
  const LockCase& lock = GetParam();
  std::unique_ptr<db::Connection> connection = connectProgram();
  std::unique_ptr<db::Cursor> orders = connection->openTable(QStringLiteral("訂貨主檔"));
  ASSERT_EQ(orders->rowCount(), 3);
  setOtherProgramsSettings();
  PGconn* thirdUser = server_.connectAnother();
  Ask(thirdUser, QStringLiteral("BEGIN"));
  Ask(thirdUser, lock.held);
  const QString message = DatabaseMessageOf([&] { lock.request(*connection, *orders); });
  PQclear(PQexec(thirdUser, "ROLLBACK"));
  PQfinish(thirdUser);
  EXPECT_EQ(message, lock.message);
  // Once the lock is gone, the same request goes through.
  EXPECT_EQ(DatabaseMessageOf([&] { lock.request(*connection, *orders); }),
            QStringLiteral("(no exception)"));
}

INSTANTIATE_TEST_SUITE_P(
    Locks, PooledServerLock,
    testing::Values(
        LockCase{"ARowOnAChange",
                 QStringLiteral("UPDATE 訂貨主檔 SET 收貨人 = '別人' WHERE 訂單號碼 = 10248"),
                 [](db::Connection&, db::Cursor& orders) {
                   orders.updateRow(0, {{kCustomer, QStringLiteral("ALFKI")}});
                 },
                 kRowLocked},
        LockCase{"TheTableOnACommandsRead", QStringLiteral("LOCK TABLE 訂貨主檔"),
                 [](db::Connection& connection, db::Cursor&) {
                   connection.openCommand(QStringLiteral("SELECT 訂單號碼 FROM 訂貨主檔"), {});
                 },
                 kTableLocked},
        LockCase{"TheTableOnRefresh", QStringLiteral("LOCK TABLE 訂貨主檔"),
                 [](db::Connection&, db::Cursor& orders) { orders.refresh(); }, kTableLocked}),
    CaseName());

}  // namespace

namespace {

// The table's rows hold the login's one server connection while they arrive: the connections that
// would read pages beside it get none, and the rows still all come, from the first connection.
TEST_F(PooledServer, ABigTableIsReadWholeWhenThePoolHasNoConnectionToSpare) {
  constexpr int kRows = 30000;
  server_.execute(QStringLiteral("CREATE TABLE big (id integer PRIMARY KEY, label text); "
                                 "INSERT INTO big SELECT i, 'row ' || i "
                                 "FROM generate_series(1, %1) AS i")
                      .arg(kRows));
  std::unique_ptr<db::Connection> connection = connectProgram();
  std::unique_ptr<db::Cursor> rows = OpenEveryRow(*connection, QStringLiteral("big"));
  ASSERT_EQ(rows->rowCount(), kRows);
  for (int row = 0; row < kRows; ++row) {
    ASSERT_EQ(rows->value(row, 0).integer, row + 1) << row;
  }
}

}  // namespace
