// A change or read of the program's own connection to an SQLite file that has to wait (for a
// lock, or for a long statement such as a busy trigger) tells the wait observer while it waits,
// so that the windows keep painting and show a busy cursor; a lock held by a fetch of this
// program is waited for until that fetch is done, one held by another program for a bounded
// time, then reported in the program's words.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <limits>
#include <optional>

#include "EngineDatabase.h"
#include "RecordingWaitObserver.h"
#include "TestDatabase.h"
#include "db/engines/sqlite/FileReaders.h"
#include "db/engines/sqlite/ObservedWaits.h"

namespace {

using std::chrono::milliseconds;

constexpr int kFreight = 3;  // 運費, as the orders table below has its columns
const QString kLockedByAnother = QStringLiteral(
    "The database file is locked by another program that is changing it, and it did not let go "
    "within 3 seconds; nothing was stored. Try again when the other program has finished "
    "(database is locked)");

using RecordingObserver = RecordingWaitObserver;

class SqliteWaits : public testing::Test {
 protected:
  void SetUp() override {
    database_.execute(OrderTablesSql(Engine::Sqlite));
    connection_ = database_.connect();
    orders_ = connection_->openTable(QStringLiteral("訂貨主檔"));
    orders_->waitForEveryRow();
  }

  QString changeFreight() {
    return DatabaseMessageOf([&] { orders_->updateRow(0, {{kFreight, qint64{10000}}}); });
  }
  QString storedFreight() {
    return database_.queryText(
        QStringLiteral("SELECT \"運費\" FROM \"訂貨主檔\" WHERE \"訂單號碼\" = 10248"));
  }

  // A trigger that runs a while at each change of an order.
  void makeTheChangeBusy() {
    database_.execute(QStringLiteral(
        "CREATE TABLE n (i INTEGER); INSERT INTO n WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL "
        "SELECT i + 1 FROM c WHERE i < 3000) SELECT i FROM c;"
        "CREATE TRIGGER busy AFTER UPDATE ON \"訂貨主檔\" BEGIN "
        "SELECT count(*) FROM n a, n b WHERE a.i + b.i = 0; END"));
  }

  TestDatabase database_;
  std::unique_ptr<db::Connection> connection_;
  std::unique_ptr<db::Cursor> orders_;
};

TEST_F(SqliteWaits, ALockAnotherProgramHoldsIsWaitedForInViewAndThenReportedInPlainWords) {
  RecordingObserver observer;
  database_.execute(QStringLiteral("BEGIN EXCLUSIVE"));
  const QString message = changeFreight();
  database_.execute(QStringLiteral("ROLLBACK"));
  EXPECT_EQ(message, kLockedByAnother);
  EXPECT_EQ(storedFreight(), QStringLiteral("32.38"));
  EXPECT_GT(observer.waitingCalls, 1) << "the windows were told again and again";
  EXPECT_EQ(observer.finishedCalls, 1);
}

TEST_F(SqliteWaits, AChangeGoesThroughOnceAnotherProgramLetsGoOfTheLock) {
  RecordingObserver observer;
  database_.execute(QStringLiteral("BEGIN EXCLUSIVE"));
  bool released = false;
  observer.onWaiting = [&](milliseconds) {
    if (released) return;
    database_.execute(QStringLiteral("ROLLBACK"));
    released = true;
  };
  EXPECT_EQ(changeFreight(), QStringLiteral("(no exception)"));
  EXPECT_TRUE(released);
  EXPECT_EQ(storedFreight(), QStringLiteral("1"));
  EXPECT_EQ(observer.finishedCalls, 1);
}

// The program's own fetch of a large table holds a read lock for as long as it reads: a change
// from another window waits for it, past the limit another program's lock gets.
TEST_F(SqliteWaits, ALockThisProgramsFetchHoldsIsWaitedForPastTheLimitAndTheChangeStored) {
  RecordingObserver observer;
  std::optional<db::sqlite::ReadingFile> reading(database_.path());
  database_.execute(QStringLiteral("BEGIN; SELECT count(*) FROM \"訂貨主檔\""));
  const milliseconds pastTheLimit{db::sqlite::kOthersLockLimitMilliseconds + 500};
  observer.onWaiting = [&](milliseconds elapsed) {
    if (reading && elapsed >= pastTheLimit) {
      database_.execute(QStringLiteral("COMMIT"));  // the fetch has read its rows
      reading.reset();
    }
  };
  EXPECT_EQ(changeFreight(), QStringLiteral("(no exception)"));
  EXPECT_FALSE(reading) << "the change went through before the fetch let go";
  EXPECT_GE(observer.longestElapsed, pastTheLimit);
  EXPECT_EQ(storedFreight(), QStringLiteral("1"));
}

// What the test above stands in for: the background fetch counts as this program's read of the
// file from before it takes its lock.
TEST(SqliteFetchReadingFile, ABackgroundFetchCountsAsThisProgramsReadWhileItRuns) {
  TestDatabase database;
  database.execute(OrderTablesSql(Engine::Sqlite));
  // A scan the fetch takes a while over.
  database.execute(QStringLiteral(
      "INSERT INTO \"訂貨主檔\" (\"訂單號碼\", \"客戶編號\") WITH RECURSIVE n(i) AS (SELECT 20000 "
      "UNION ALL SELECT i + 1 FROM n WHERE i < 320000) SELECT i, 'C' FROM n"));
  const std::unique_ptr<db::Connection> connection = database.connect();
  const std::unique_ptr<db::Cursor> orders = connection->openTable(QStringLiteral("訂貨主檔"));
  bool seenReading = false;
  while (orders->arriving()) {
    seenReading = seenReading || db::sqlite::ThisProgramReads(database.path());
    orders->takeArrivedRows();
  }
  orders->waitForEveryRow();
  EXPECT_TRUE(seenReading);
  EXPECT_FALSE(db::sqlite::ThisProgramReads(database.path())) << "once its rows are in";
}

const QString kStoppedNothingStored = QStringLiteral(
    "The wait was stopped at your request before the database had done it; nothing "
    "was stored (%1)");

TEST_F(SqliteWaits, ALockWaitTheUserStopsEndsSayingNothingWasStored) {
  RecordingObserver observer;
  observer.stop = true;
  database_.execute(QStringLiteral("BEGIN EXCLUSIVE"));
  const QString message = changeFreight();
  database_.execute(QStringLiteral("ROLLBACK"));
  EXPECT_EQ(message, kStoppedNothingStored.arg(QStringLiteral("database is locked")));
  EXPECT_EQ(storedFreight(), QStringLiteral("32.38"));
  EXPECT_EQ(observer.finishedCalls, 1);
  observer.stop = false;
  EXPECT_EQ(changeFreight(), QStringLiteral("(no exception)")) << "the next change goes through";
}

TEST_F(SqliteWaits, ALongStatementTheUserStopsIsInterruptedAndItsChangeRolledBack) {
  makeTheChangeBusy();
  RecordingObserver observer;
  observer.stop = true;
  EXPECT_EQ(changeFreight(), kStoppedNothingStored.arg(QStringLiteral("interrupted")));
  EXPECT_EQ(storedFreight(), QStringLiteral("32.38"));
  EXPECT_EQ(orders_->value(0, kFreight).integer, 323800);
}

// A trigger with much to do keeps the change running on the windows' thread: the windows are told
// meanwhile, as during a wait for a lock.
TEST_F(SqliteWaits, ALongStatementTellsTheObserverWhileItRuns) {
  makeTheChangeBusy();
  RecordingObserver observer;
  EXPECT_EQ(changeFreight(), QStringLiteral("(no exception)"));
  EXPECT_GT(observer.waitingCalls, 0);
  EXPECT_EQ(observer.finishedCalls, 1);
  EXPECT_EQ(storedFreight(), QStringLiteral("1"));
}

// A table that is a view over a query without end: its first rows never come, and the open waits
// for them, the windows told meanwhile, until the user (or the end of the session) stops it. The
// open then fails saying so, and the fetch behind it ends with it; the view is opened anew, and
// stopped again, as often as asked.
TEST(SqliteEndlessOpen, IsStoppedAtTheUsersRequestAndItsFetchEndsWithIt) {
  TestDatabase database;
  database.execute(QStringLiteral(
      "CREATE VIEW endless AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) "
      "SELECT i FROM n WHERE i < 0"));
  const std::unique_ptr<db::Connection> connection = database.connect();
  RecordingObserver observer;
  int callsBefore = 0;
  observer.onWaiting = [&](milliseconds) {
    observer.stop = observer.waitingCalls - callsBefore >= 3;
  };
  for (int attempt = 0; attempt < 2; ++attempt) {
    observer.stop = false;
    callsBefore = observer.waitingCalls;
    EXPECT_EQ(DatabaseMessageOf([&] { connection->openTable(QStringLiteral("endless")); }),
              QStringLiteral("The wait was stopped at your request before the database had done "
                             "it; nothing was changed, and no rows were read"));
    EXPECT_GT(observer.waitingCalls, callsBefore);
    EXPECT_FALSE(db::sqlite::ThisProgramReads(database.path())) << "the fetch has ended";
  }
}

}  // namespace
