// A server table read in pages on several connections is one snapshot, as a file's is: the rows
// as they were at the open (or Refresh), whatever another user commits meanwhile.
#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <atomic>
#include <thread>

#include "EveryRow.h"
#include "SnapshotChecks.h"
#include "TestServer.h"
#include "db/engines/postgres/PagedServerRead.h"
#include "db/fetch/PagedReading.h"

namespace {

class ServerSnapshotRead : public testing::Test {
 protected:
  // Ids run from 1 without gaps, so in id order the row at place p has id p + 1 and label "row
  // p+1"; the tests below count on this.
  void SetUp() override {
    server_.execute(QStringLiteral("CREATE TABLE t (id integer PRIMARY KEY, generation integer, "
                                   "label text);"
                                   "INSERT INTO t SELECT i, 0, 'row ' || i "
                                   "FROM generate_series(1, %1) AS i")
                        .arg(kSnapshotRows));
    connection_ = db::OpenConnection(server_.connectionString());
  }

  test_support::TestServer server_;
  // Declared after server_, so it is destroyed first, while the server object still exists.
  std::unique_ptr<db::Connection> connection_;
};

// Another user who marks every row with a new generation, one committed transaction after
// another, until the test ends.
class GenerationWriter {
 public:
  explicit GenerationWriter(const test_support::TestServer& server)
      : raw_(server.connectAnother()) {
    // Started in the body, once every member is initialized. From here until the join, only this
    // thread uses raw_.
    thread_ = std::thread([this] {
      while (!stop_) {
        // Outside an explicit transaction block the UPDATE commits by itself and moves all rows
        // together, so each committed state holds exactly one generation.
        PGresult* result = PQexec(raw_, "UPDATE t SET generation = generation + 1");
        if (PQresultStatus(result) == PGRES_COMMAND_OK) ++written_;
        PQclear(result);
      }
    });
  }
  // The order matters: the flag ends the loop, the join waits for an UPDATE still running, and
  // only then may its connection be closed.
  ~GenerationWriter() {
    stop_ = true;
    thread_.join();
    PQfinish(raw_);
  }
  int written() const { return written_; }

 private:
  pg_conn* raw_;
  std::atomic<bool> stop_{false};
  std::atomic<int> written_{0};
  std::thread thread_;
};

// Pages taken from two states of the table would show two generations, such as 5 and 6, so a
// single one proves a single snapshot.
TEST_F(ServerSnapshotRead, EveryPageComesFromTheSameStateOfTheTableWhileAnotherUserWrites) {
  GenerationWriter writer(server_);
  for (int read = 0; read < 4; ++read) {
    auto cursor = OpenEveryRow(*connection_, QStringLiteral("t"));
    ASSERT_EQ(cursor->rowCount(), kSnapshotRows);
    EXPECT_EQ(GenerationsOf(*cursor).size(), 1u) << "read " << read;
    RefreshEveryRow(*cursor);
    EXPECT_EQ(GenerationsOf(*cursor).size(), 1u) << "refresh of read " << read;
  }
  // Without any write during the reads, the checks above would pass even if the pages shared no
  // snapshot.
  EXPECT_GT(writer.written(), 0) << "the other user wrote nothing meanwhile";
}

TEST_F(ServerSnapshotRead, AnotherUsersChangesShowOnlyAfterRefresh) {
  auto cursor = connection_->openTable(QStringLiteral("t"));
  // One row goes and one comes, so the row count stays the same before and after Refresh; only the
  // values can show which state was read.
  server_.execute(QStringLiteral("DELETE FROM t WHERE id = 1;"
                                 "UPDATE t SET label = 'changed' WHERE id = 40000;"
                                 "INSERT INTO t VALUES (%1, 0, 'new')")
                      .arg(kSnapshotRows + 1));
  cursor->waitForEveryRow();
  ASSERT_EQ(cursor->rowCount(), kSnapshotRows);
  EXPECT_EQ(cursor->value(0, 0).integer, 1);
  EXPECT_EQ(cursor->value(39999, 2).text.toString(), QStringLiteral("row 40000"));
  RefreshEveryRow(*cursor);
  ASSERT_EQ(cursor->rowCount(), kSnapshotRows);
  EXPECT_EQ(cursor->value(0, 0).integer, 2);
  // With id 1 gone every later row moves up one place: id 40000 goes from place 39999 to 39998,
  // and the new row takes the last place.
  EXPECT_EQ(cursor->value(39998, 2).text.toString(), QStringLiteral("changed"));
  EXPECT_EQ(cursor->value(kSnapshotRows - 1, 0).integer, kSnapshotRows + 1);
}

// Before the keys are known a page is read by its place, from whichever end of the table is
// nearer: each page holds exactly the rows a whole read has there.
TEST_F(ServerSnapshotRead, EveryPageByItsPlaceHoldsTheRowsAtThatPlace) {
  constexpr int kIdStep = 7;
  // PostgreSQL checks the primary key row by row, so multiplying directly could turn 1 into 7
  // while the old 7 is still there. Going through negative ids avoids the clash: 1 becomes -1,
  // then 7.
  server_.execute(QStringLiteral("UPDATE t SET id = -id; UPDATE t SET id = -id * %1").arg(kIdStep));
  db::postgres::WholeTableRead read;
  read.unordered = QStringLiteral("SELECT id, label FROM t");
  read.orderBy = QStringLiteral(" ORDER BY id");
  read.select = read.unordered + read.orderBy;
  read.table = QStringLiteral("t");
  read.pagingKey = read.pagingKeyName = QStringLiteral("id");
  // In the order of the select list: id, then label.
  std::vector<db::postgres::ServerColumn> columns(2);
  columns[0].type = db::ColumnType::Integer;
  columns[0].serverType = 23;  // int4
  columns[1].type = db::ColumnType::WideString;
  columns[1].serverType = 25;  // text
  pg_conn* raw = server_.connectAnother();
  const int pages = db::PageCount(kSnapshotRows);
  // Both ends and the middle, so that pages nearer the start and pages nearer the end are both
  // read.
  for (int page : {0, 1, pages / 2, pages - 2, pages - 1}) {
    const db::RowStore rows =
        db::postgres::CopyPageByPlace(raw, read, columns, page, kSnapshotRows);
    const int first = page * db::kPageRows;
    // The last page may be short: it holds only the rows left after `first`.
    ASSERT_EQ(rows.rowCount(), std::min(db::kPageRows, kSnapshotRows - first)) << "page " << page;
    for (int row = 0; row < rows.rowCount(); ++row) {
      // Labels keep the old numbering while ids are multiplied: place 0 holds id 7 and "row 1",
      // place 1 holds id 14 and "row 2".
      ASSERT_EQ(rows.value(row, 0).integer, qint64{first + row + 1} * kIdStep)
          << "page " << page << " row " << row;
      ASSERT_EQ(rows.value(row, 1).text.toString(), QStringLiteral("row %1").arg(first + row + 1));
    }
  }
  PQfinish(raw);
}

}  // namespace
