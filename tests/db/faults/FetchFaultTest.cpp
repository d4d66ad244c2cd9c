// A large table's rows arrive on a connection of their own after the open: when that connection
// fails part way the rows already fetched stay and the failure is told once, and closing the
// cursor while the fetch waits on a stalled link ends it at once, leaving no thread or session.
#include <gtest/gtest.h>

#include <QDir>
#include <QString>
#include <chrono>
#include <limits>
#include <memory>

#include "FaultRelay.h"
#include "TestServer.h"
#include "core/Exception.h"
#include "db/api/Connection.h"
#include "db/engines/postgres/ServerWait.h"

namespace {

using test_support::FaultRelay;
using test_support::TestServer;

constexpr int kRows = 20000;  // several times what the relay passes before its fault

int ThreadsOfThisProcess() {
  return static_cast<int>(
      QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

class FetchFault : public testing::Test {
 protected:
  FetchFault() {
    server_.execute(
        QStringLiteral(
            "CREATE TABLE t (id integer PRIMARY KEY, note text NOT NULL);"
            "INSERT INTO t SELECT i, repeat('第', 40) || i FROM generate_series(1, %1) i")
            .arg(kRows));
  }
  ~FetchFault() override {
    db::postgres::SetServerAnswerLimitForTests(std::chrono::milliseconds(0));
  }

  std::unique_ptr<db::Cursor> openThroughRelay() {
    connection_ = db::OpenConnection(
        QStringLiteral("Provider=PostgreSQL;Data Source=\"%1 application_name=%2\"")
            .arg(server_.conninfoThrough(relay_.port()), server_.schema()));
    return connection_->openTable(QStringLiteral("t"));
  }

  TestServer server_;
  FaultRelay relay_{server_.socketPath()};
  std::unique_ptr<db::Connection> connection_;
};

TEST_F(FetchFault, ALinkCutPartWayKeepsTheRowsFetchedAndSaysSoOnce) {
  relay_.arm(FaultRelay::Fault::CutPartWay, "COPY");
  std::unique_ptr<db::Cursor> rows = openThroughRelay();
  rows->waitForEveryRow();
  ASSERT_TRUE(relay_.fired());
  EXPECT_TRUE(rows->arriving());  // until its failure is told
  const int fetched = rows->rowCount();
  EXPECT_GT(fetched, 0);
  EXPECT_LT(fetched, kRows);
  for (int row = 0; row < fetched; ++row) {
    ASSERT_EQ(rows->value(row, 0).integer, row + 1);
  }
  try {
    rows->throwFetchFailure();
    ADD_FAILURE() << "the cut fetch was not told of";
  } catch (const core::EOleException& failure) {
    EXPECT_FALSE(failure.Message().isEmpty());
  }
  EXPECT_NO_THROW(rows->throwFetchFailure());  // told once only
  EXPECT_FALSE(rows->arriving());
  // The session the changes go through is another connection, which the cut did not touch.
  rows->updateRow(0, {{1, QStringLiteral("改過")}});
  EXPECT_EQ(server_.scalar(QStringLiteral("SELECT note FROM t WHERE id = 1")).toString(),
            QStringLiteral("改過"));
}

TEST_F(FetchFault, ClosingWhileTheFetchWaitsOnAStalledLinkEndsItAtOnce) {
  // Were the fetch not stopped, it would wait for the server far longer than the test may run.
  db::postgres::SetServerAnswerLimitForTests(std::chrono::hours(1));
  const int threadsBefore = ThreadsOfThisProcess();
  relay_.arm(FaultRelay::Fault::StallPartWay, "COPY");
  std::unique_ptr<db::Cursor> rows = openThroughRelay();
  EXPECT_GT(rows->rowCount(), 0);
  EXPECT_TRUE(rows->arriving());
  rows.reset();
  EXPECT_EQ(ThreadsOfThisProcess(), threadsBefore);
  // The fetch's own session ends with it; the program's session stays.
  server_.awaitSessionsEnded(server_.schema(), 1);
}

}  // namespace
