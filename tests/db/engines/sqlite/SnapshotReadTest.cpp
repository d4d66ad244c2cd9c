// A table read in pages is one snapshot: the rows as they were at the open (or Refresh), however
// many connections read its pages and whatever another program writes meanwhile, until Refresh
// reads a new one.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QFile>
#include <atomic>
#include <thread>

#include "EveryRow.h"
#include "SnapshotChecks.h"
#include "TestDatabase.h"
#include "db/engines/sqlite/PagedTableRead.h"
#include "db/engines/sqlite/RowPlaces.h"

namespace {

constexpr int kRows = kSnapshotRows;

// Row i has the id i * `idStep`: with wide steps the ids span far more numbers than there are
// rows, as in a table whose rows are mostly deleted, and the rows are counted before their ids
// are read.
void FillTable(TestDatabase& database, const char* journalMode, int idStep = 1) {
  database.execute(QStringLiteral("PRAGMA journal_mode = %1").arg(QLatin1String(journalMode)));
  database.execute(
      QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, generation INTEGER, label TEXT);"
                     "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                     "INSERT INTO t SELECT i * %2, 0, 'row ' || i FROM n")
          .arg(kRows)
          .arg(idStep));
}

struct SnapshotCase {
  const char* name;
  const char* journalMode;
  int idStep;
};

// Another program, on a connection of its own, that marks every row with a new generation in one
// transaction after another until it is stopped.
class GenerationWriter {
 public:
  explicit GenerationWriter(const QString& path) {
    EXPECT_EQ(sqlite3_open_v2(QFile::encodeName(path).constData(), &database_,
                              SQLITE_OPEN_READWRITE, nullptr),
              SQLITE_OK);
    sqlite3_busy_timeout(database_, 10000);
    thread_ = std::thread([this] {
      while (!stop_) {
        if (sqlite3_exec(database_, "UPDATE t SET generation = generation + 1", nullptr, nullptr,
                         nullptr) == SQLITE_OK) {
          ++written_;
        }
      }
    });
  }
  ~GenerationWriter() {
    stop_ = true;
    thread_.join();
    sqlite3_close_v2(database_);
  }
  int written() const { return written_; }

 private:
  sqlite3* database_ = nullptr;
  std::atomic<bool> stop_{false};
  std::atomic<int> written_{0};
  std::thread thread_;
};

class SnapshotRead : public testing::TestWithParam<SnapshotCase> {};

TEST_P(SnapshotRead, EveryPageComesFromTheSameStateOfTheTableWhileAnotherProgramWrites) {
  TestDatabase database;
  FillTable(database, GetParam().journalMode, GetParam().idStep);
  auto connection = database.connect();
  GenerationWriter writer(database.path());
  for (int read = 0; read < 4; ++read) {
    auto cursor = OpenEveryRow(*connection, QStringLiteral("t"));
    ASSERT_EQ(cursor->rowCount(), kRows);
    EXPECT_EQ(GenerationsOf(*cursor).size(), 1u) << "read " << read;
    for (int row = 0; row < kRows; ++row) {
      ASSERT_EQ(cursor->value(row, 0).integer, qint64{row + 1} * GetParam().idStep) << row;
    }
    RefreshEveryRow(*cursor);
    EXPECT_EQ(GenerationsOf(*cursor).size(), 1u) << "refresh of read " << read;
  }
  EXPECT_GT(writer.written(), 0) << "the other program wrote nothing meanwhile";
}

INSTANTIATE_TEST_SUITE_P(JournalModes, SnapshotRead,
                         testing::Values(SnapshotCase{"Delete", "DELETE", 1},
                                         SnapshotCase{"Wal", "WAL", 1},
                                         SnapshotCase{"DeleteCountedFirst", "DELETE", 1000},
                                         SnapshotCase{"WalCountedFirst", "WAL", 1000}),
                         [](const auto& info) { return std::string(info.param.name); });

// In WAL mode another program writes while the pages still come: what it wrote shows only after
// Refresh.
TEST(SnapshotReadInWalMode, AnotherProgramsChangesShowOnlyAfterRefresh) {
  TestDatabase database;
  FillTable(database, "WAL");
  auto connection = database.connect();
  auto cursor = connection->openTable(QStringLiteral("t"));
  database.execute(QStringLiteral("DELETE FROM t WHERE id = 1;"
                                  "UPDATE t SET label = 'changed' WHERE id = 40000;"
                                  "INSERT INTO t VALUES (%1, 0, 'new')")
                       .arg(kRows + 1));
  cursor->waitForEveryRow();
  ASSERT_EQ(cursor->rowCount(), kRows);
  EXPECT_EQ(cursor->value(0, 0).integer, 1);
  EXPECT_EQ(cursor->value(39999, 2).text.toString(), QStringLiteral("row 40000"));
  EXPECT_EQ(cursor->value(kRows - 1, 0).integer, kRows);
  RefreshEveryRow(*cursor);
  ASSERT_EQ(cursor->rowCount(), kRows);
  EXPECT_EQ(cursor->value(0, 0).integer, 2);
  EXPECT_EQ(cursor->value(39998, 2).text.toString(), QStringLiteral("changed"));
  EXPECT_EQ(cursor->value(kRows - 1, 0).integer, kRows + 1);
}

}  // namespace

namespace {

// Before the rowids are known a page is read by its place, from whichever end of the table is
// nearer, or from the start of the slice of rowids that holds it once the rows are counted in
// slices: each page holds exactly the rows a whole read has there.
TEST(PageByPlace, EveryPageHoldsTheRowsAtItsPlace) {
  TestDatabase database;
  constexpr int kIdStep = 7;
  FillTable(database, "DELETE", kIdStep);
  // The last rows far beyond the others: most slices of the rowids' range hold no row.
  constexpr int kFarRows = 3000;
  constexpr qint64 kFarOffset = qint64{1} << 50;
  database.execute(QStringLiteral("UPDATE t SET id = id + %1 WHERE id > %2")
                       .arg(kFarOffset)
                       .arg(qint64{kRows - kFarRows} * kIdStep));
  auto idOfRow = [&](int row) {
    const qint64 id = qint64{row + 1} * kIdStep;
    return row >= kRows - kFarRows ? id + kFarOffset : id;
  };
  db::sqlite::PagedTableRead read;
  read.path = database.path();
  read.table = QStringLiteral("t");
  read.rowidName = QStringLiteral("rowid");
  read.selectText = QStringLiteral("SELECT id, label FROM t");
  read.decodeTypes = {db::ColumnType::Integer, db::ColumnType::WideString};
  const qint64 highest = idOfRow(kRows - 1);
  const db::sqlite::RowPlaces oneConnection =
      db::sqlite::RowPlaces::Count(database.raw(), read, kIdStep, highest, 1);
  const db::sqlite::RowPlaces fourConnections =
      db::sqlite::RowPlaces::Count(database.raw(), read, kIdStep, highest, 4);
  const struct {
    const char* name;
    const db::sqlite::RowPlaces* places;
  } cases[] = {{"from the nearer end", nullptr},
               {"counted on one connection", &oneConnection},
               {"counted on four", &fourConnections}};
  const int pages = (kRows + db::kPageRows - 1) / db::kPageRows;
  for (const auto& each : cases) {
    if (each.places) {
      ASSERT_EQ(each.places->rows(), kRows) << each.name;
    }
    for (int page : {0, 1, pages / 2, pages - 2, pages - 1}) {
      const db::RowStore rows =
          db::sqlite::ReadPageByPlace(database.raw(), read, page, kRows, each.places);
      const int first = page * db::kPageRows;
      ASSERT_EQ(rows.rowCount(), std::min(db::kPageRows, kRows - first))
          << each.name << ", page " << page;
      for (int row = 0; row < rows.rowCount(); ++row) {
        ASSERT_EQ(rows.value(row, 0).integer, idOfRow(first + row))
            << each.name << ", page " << page << " row " << row;
      }
    }
  }
}

}  // namespace
