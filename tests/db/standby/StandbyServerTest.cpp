// A client pointed at a hot standby by mistake: the standby serves reads, and a change is refused
// in the program's words, saying that nothing was stored and that the primary takes changes.
#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <QFile>
#include <QString>
#include <QThread>
#include <functional>
#include <memory>
#include <stdexcept>

#include "TestServer.h"
#include "core/Exception.h"
#include "db/api/Connection.h"

namespace {

using test_support::TestServer;

const QString kStandbyRefusal = QStringLiteral(
    "The server is a standby that only serves reads, so it stores no changes; nothing was "
    "stored. Connect the program to the primary server instead (");

QString StandbyConninfo() {
  return test_support::ReadConninfoFile("ORDERS_TEST_STANDBY_CONNINFO_FILE",
                                        QStringLiteral("the standby of the test server"));
}

// Waits until the standby has replayed the primary's table `schema`.t and its rows.
void AwaitReplayed(const QString& standby, const QString& schema) {
  PGconn* raw = PQconnectdb(standby.toUtf8().constData());
  ASSERT_EQ(PQstatus(raw), CONNECTION_OK) << PQerrorMessage(raw);
  const QByteArray question =
      QStringLiteral("SELECT to_regclass('%1.t') IS NOT NULL").arg(schema).toUtf8();
  bool replayed = false;
  for (int check = 0; check < 1000 && !replayed; ++check) {
    PGresult* answer = PQexec(raw, question.constData());
    replayed = PQresultStatus(answer) == PGRES_TUPLES_OK && PQgetvalue(answer, 0, 0)[0] == 't';
    PQclear(answer);
    if (!replayed) QThread::msleep(20);
  }
  PQfinish(raw);
  ASSERT_TRUE(replayed) << "the standby did not replay the table";
}

QString MessageOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const core::EOleException& failure) {
    return failure.Message();
  }
  return QStringLiteral("(no exception)");
}

TEST(StandbyServer, ReadsTheRowsAndRefusesEveryChangeSayingNothingWasStored) {
  TestServer primary;
  // One transaction: once the table is on the standby, so is its row.
  primary.execute(
      QStringLiteral("CREATE TABLE t (k integer PRIMARY KEY, c text); "
                     "INSERT INTO t VALUES (1, 'a')"));
  const QString standby = StandbyConninfo();
  AwaitReplayed(standby, primary.schema());
  std::unique_ptr<db::Connection> connection = db::OpenConnection(
      QStringLiteral("Provider=PostgreSQL;Data Source=\"%1 options='-c search_path=%2'\"")
          .arg(standby, primary.schema()));
  std::unique_ptr<db::Cursor> rows = connection->openTable(QStringLiteral("t"));
  ASSERT_EQ(rows->rowCount(), 1);

  const struct {
    const char* name;
    std::function<void()> change;
  } changes[] = {
      {"update",
       [&] {
         rows->updateRow(0, {{1, QStringLiteral("b")}});
       }},
      {"insert",
       [&] {
         rows->insertRow(1, {{0, 2}, {1, QStringLiteral("c")}});
       }},
      {"delete", [&] { rows->deleteRow(0); }},
  };
  for (const auto& change : changes) {
    SCOPED_TRACE(change.name);
    const QString message = MessageOf(change.change);
    EXPECT_TRUE(message.startsWith(kStandbyRefusal)) << message.toStdString();
    // The server's own text, which names the function the change began with.
    EXPECT_TRUE(message.endsWith(QStringLiteral(" during recovery)"))) << message.toStdString();
    ASSERT_EQ(rows->rowCount(), 1);
    EXPECT_EQ(rows->value(0, 1).text.toString(), QStringLiteral("a"));
  }
  EXPECT_EQ(primary.scalar(QStringLiteral("SELECT string_agg(k || c, ',') FROM t")).toString(),
            QStringLiteral("1a"));
}

}  // namespace
