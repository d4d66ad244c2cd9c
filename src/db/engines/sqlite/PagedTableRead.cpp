#include "PagedTableRead.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <mutex>
#include <optional>
#include <thread>

#include "FileReaders.h"
#include "RowFetcher.h"
#include "RowPlaces.h"
#include "SideBySideReads.h"
#include "SqliteError.h"
#include "SqliteStatement.h"
#include "ValueDecoding.h"
#include "core/Exception.h"
#include "db/api/DatabaseError.h"
#include "db/fetch/FetchStop.h"

namespace db::sqlite {
namespace {

void Run(sqlite3* database, const char* text) {
  StatementHandle statement = PrepareStatement(database, QString::fromUtf8(text));
  RunStatement(statement.get());
}

// In WAL mode every connection reads the file as it was when its own read began; in the others a
// connection that reads keeps every writer out, so that all that begin to read meanwhile read the
// same rows.
bool SnapshotShareable(sqlite3* database) {
  StatementHandle statement = PrepareStatement(database, QStringLiteral("PRAGMA journal_mode"));
  return StepRow(statement.get()) &&
         ColumnText(statement.get(), 0).compare(QStringLiteral("wal"), Qt::CaseInsensitive) != 0;
}

std::vector<qint64> ReadRowidRange(sqlite3* database, const PagedTableRead& read, qint64 low,
                                   qint64 high) {
  const QString rowid = QuotedIdentifier(read.rowidName);
  StatementHandle statement = PrepareStatement(
      database, QStringLiteral("SELECT %1 FROM %2 WHERE %1 BETWEEN ?1 AND ?2 ORDER BY %1")
                    .arg(rowid, QuotedIdentifier(read.table)));
  sqlite3_bind_int64(statement.get(), 1, low);
  sqlite3_bind_int64(statement.get(), 2, high);
  std::vector<qint64> rowids;
  while (StepRow(statement.get())) rowids.push_back(sqlite3_column_int64(statement.get(), 0));
  return rowids;
}

struct RowidBounds {
  qint64 lowest = 0;
  qint64 highest = 0;
};

// The lowest and the highest rowid, from the b-tree's two ends; none for an empty table. Each
// in a query of its own: SQLite looks up a min() or a max() at once only when it is the query's
// one aggregate, and `SELECT min(x), max(x)` walks the whole table.
std::optional<RowidBounds> ReadRowidBounds(sqlite3* database, const PagedTableRead& read) {
  const QString rowid = QuotedIdentifier(read.rowidName);
  const QString table = QuotedIdentifier(read.table);
  StatementHandle bounds = PrepareStatement(
      database, QStringLiteral("SELECT (SELECT min(%1) FROM %2), (SELECT max(%1) FROM %2)")
                    .arg(rowid, table));
  if (!StepRow(bounds.get()) || sqlite3_column_type(bounds.get(), 0) != SQLITE_INTEGER) {
    return std::nullopt;
  }
  return RowidBounds{sqlite3_column_int64(bounds.get(), 0), sqlite3_column_int64(bounds.get(), 1)};
}

// The rowids in order, read in slices of the rowids' range side by side when `sideBySide`.
std::vector<qint64> ReadRowids(sqlite3* database, const PagedTableRead& read,
                               const RowidBounds& bounds, bool sideBySide) {
  const unsigned connections = sideBySide ? PageReaderCount(std::numeric_limits<int>::max()) : 1;
  const unsigned slices = connections;
  // 128 bits: the range of rowids may span every 64-bit integer.
  const __int128 span = static_cast<__int128>(bounds.highest) - bounds.lowest + 1;
  auto sliceStart = [&](unsigned slice) {
    return static_cast<qint64>(bounds.lowest + span * slice / slices);
  };
  std::vector<std::vector<qint64>> rowids(slices);
  ReadSlicesSideBySide(
      database, read.path, slices, connections, [&](sqlite3* connection, unsigned slice) {
        rowids[slice] =
            ReadRowidRange(connection, read, sliceStart(slice), sliceStart(slice + 1) - 1);
      });
  std::vector<qint64> every;
  for (const std::vector<qint64>& slice : rowids)
    every.insert(every.end(), slice.begin(), slice.end());
  return every;
}

// The rows after the first page in the table's order, as they come, up to where reading the table
// fails: for a file whose rowids cannot all be read (a damaged page), the rows before the damage
// are still shown.
void ReadRestInOrder(sqlite3* database, const PagedTableRead& read, RowSink& sink) {
  const QString rowid = QuotedIdentifier(read.rowidName);
  StatementHandle statement = PrepareStatement(
      database, read.selectText + QStringLiteral(" WHERE %1 > (SELECT %1 FROM %2 ORDER BY %1 "
                                                 "LIMIT 1 OFFSET %3) ORDER BY %1")
                                      .arg(rowid, QuotedIdentifier(read.table))
                                      .arg(kPageRows - 1));
  FetchRows(statement.get(), read.decodeTypes, sink);
}

// The first page, in the sink's store as it comes, so that the open shows it before the rows are
// counted; says whether it is the whole table.
bool ReadFirstPage(sqlite3* database, const PagedTableRead& read, RowSink& sink) {
  const QString rowid = QuotedIdentifier(read.rowidName);
  StatementHandle statement = PrepareStatement(
      database,
      read.selectText + QStringLiteral(" ORDER BY %1 LIMIT %2").arg(rowid).arg(kPageRows));
  StatementHandle more =
      PrepareStatement(database, QStringLiteral("SELECT 1 FROM %2 ORDER BY %1 LIMIT 1 OFFSET %3")
                                     .arg(rowid, QuotedIdentifier(read.table))
                                     .arg(kPageRows));
  sink.begin(RowStore(StorageFor(read.decodeTypes)));
  FetchRows(statement.get(), read.decodeTypes, sink);
  return !StepRow(more.get());
}

// Beyond this many rowids (about 0.3 s to read them on these machines), the rows are counted first.
constexpr qint64 kCountFirstRowids = 2000000;

int CountRows(sqlite3* database, const PagedTableRead& read) {
  StatementHandle statement = PrepareStatement(
      database, QStringLiteral("SELECT count(*) FROM %1").arg(QuotedIdentifier(read.table)));
  if (!StepRow(statement.get())) ThrowTableChangedWhileRead();
  return PagedRowCount(sqlite3_column_int64(statement.get(), 0));
}

// Fails with SQLite's text when a column read has gone since the table was described.
StatementHandle PreparePageRead(sqlite3* database, const PagedTableRead& read) {
  const QString rowid = QuotedIdentifier(read.rowidName);
  return PrepareStatement(
      database,
      read.selectText + QStringLiteral(" WHERE %1 BETWEEN ?1 AND ?2 ORDER BY %1").arg(rowid));
}

// Reads pages until none is left to take, on one connection inside its read transaction.
void ReadPages(sqlite3_stmt* statement, const PagedTableRead& read,
               const std::vector<qint64>& rowids, RowSink& sink) {
  const std::vector<RowStore::Storage> storage = StorageFor(read.decodeTypes);
  const int rows = static_cast<int>(rowids.size());
  for (int page = sink.nextPage(); page >= 0; page = sink.nextPage()) {
    const int first = page * kPageRows;
    const int last = std::min(first + kPageRows, rows) - 1;
    sqlite3_bind_int64(statement, 1, rowids[first]);
    sqlite3_bind_int64(statement, 2, rowids[last]);
    RowStore pageRows(storage);
    FetchRows(statement, read.decodeTypes, pageRows);
    if (pageRows.rowCount() != last - first + 1) ThrowTableChangedWhileRead();
    sink.placePage(page, std::move(pageRows));
  }
}

// The readers beside the first: each reads pages on a connection of its own (see BeginSideRead).
// Started before the rowids are known, a reader reads the pages asked for meanwhile by their place
// (see ReadPageByPlace), then by their rowids once these are set.
class SideReaders {
 public:
  SideReaders(const PagedTableRead& read, int rows, const RowPlaces* places, RowSink& sink)
      : read_(read), rows_(rows), places_(places), sink_(sink), stopFlag_(ThreadStopFlag()) {}
  ~SideReaders() {
    abandoned_ = true;
    join();
  }
  SideReaders(const SideReaders&) = delete;
  SideReaders& operator=(const SideReaders&) = delete;

  // The rowids, which must then stay as they are until finish().
  void setRowids(const std::vector<qint64>& rowids) { rowids_ = &rowids; }

  void start(unsigned count) {
    for (unsigned reader = 0; reader < count; ++reader) {
      try {
        threads_.emplace_back([this] { run(); });
      } catch (const std::system_error&) {
        break;  // no more threads: those there are read the pages
      }
    }
  }

  // Waits for every reader; throws the first failure of one.
  void finish() {
    join();
    if (failure_) std::rethrow_exception(failure_);
  }

 private:
  void run() {
    SetThreadStopFlag(stopFlag_);
    try {
      if (DatabaseHandle database = BeginSideRead(read_.path)) {
        StatementHandle statement = PreparePageRead(database.get(), read_);
        while (!rowids_ && !abandoned_) {
          const int page = sink_.nextPage();
          if (page < 0) break;
          sink_.placePage(page, ReadPageByPlace(database.get(), read_, page, rows_, places_));
        }
        if (const std::vector<qint64>* rowids = rowids_; rowids && !abandoned_) {
          ReadPages(statement.get(), read_, *rowids, sink_);
        }
      }
    } catch (const FetchStopped&) {
    } catch (...) {
      const std::lock_guard lock(mutex_);
      if (!failure_ && !FetchStopRequested()) failure_ = std::current_exception();
    }
    SetThreadStopFlag(nullptr);
  }

  void join() {
    for (std::thread& thread : threads_) {
      if (thread.joinable()) thread.join();
    }
  }

  const PagedTableRead& read_;
  const int rows_;
  const RowPlaces* places_;  // null: a page is found from the nearer end of the table
  RowSink& sink_;
  std::atomic<const std::vector<qint64>*> rowids_{nullptr};
  std::atomic<bool> abandoned_{false};  // the first reader failed: nothing more is wanted
  const std::atomic<bool>* stopFlag_;
  std::mutex mutex_;
  std::exception_ptr failure_;  // guarded by mutex_
  std::vector<std::thread> threads_;
};

}  // namespace

RowStore ReadPageByPlace(sqlite3* database, const PagedTableRead& read, int page, int rows,
                         const RowPlaces* places) {
  const int first = page * kPageRows;
  const int count = std::min(kPageRows, rows - first);
  // The walk: `skip` rows in the rowids' order `order` from the rowid `from` on (or from the end).
  qint64 from = std::numeric_limits<qint64>::min();
  int skip = first;
  bool ascending = true;
  if (places) {
    const RowPlaces::Walk walk = places->walkTo(first);
    from = walk.fromRowid;
    skip = walk.skip;
  } else if (first >= rows / 2) {
    from = std::numeric_limits<qint64>::max();
    skip = rows - 1 - first;
    ascending = false;
  }
  const QString rowid = QuotedIdentifier(read.rowidName);
  StatementHandle statement = PrepareStatement(
      database, read.selectText +
                    QStringLiteral(" WHERE %1 >= (SELECT %1 FROM %2 WHERE %1 %3 ?1 ORDER BY %1 %4 "
                                   "LIMIT 1 OFFSET ?2) ORDER BY %1 LIMIT ?3")
                        .arg(rowid, QuotedIdentifier(read.table),
                             ascending ? QStringLiteral(">=") : QStringLiteral("<="),
                             ascending ? QStringLiteral("ASC") : QStringLiteral("DESC")));
  sqlite3_bind_int64(statement.get(), 1, from);
  sqlite3_bind_int(statement.get(), 2, skip);
  sqlite3_bind_int(statement.get(), 3, count);
  RowStore pageRows(StorageFor(read.decodeTypes));
  FetchRows(statement.get(), read.decodeTypes, pageRows);
  if (pageRows.rowCount() != count) ThrowTableChangedWhileRead();
  return pageRows;
}

void ReadTableInPages(const PagedTableRead& read, RowSink& sink) {
  const ReadingFile reading(read.path);  // from before its read lock is taken until it is gone
  DatabaseHandle database = OpenFetchReader(read.path);
  // One read transaction for every page: they all come from the file as it was at the open.
  Run(database.get(), "BEGIN");
  const bool shareable = SnapshotShareable(database.get());
  StatementHandle statement = PreparePageRead(database.get(), read);
  if (!ReadFirstPage(database.get(), read, sink)) {
    // The rowids of a large table take a while to read: its rows are counted first, in slices
    // that also say where each place lies, and its last page read, for Last and Ctrl+End are the
    // next thing many do; meanwhile one reader beside reads the pages asked for by their place. A
    // smaller table's rowids come as soon as a count would.
    const std::optional<RowidBounds> bounds = ReadRowidBounds(database.get(), read);
    if (!bounds) ThrowTableChangedWhileRead();  // the first page was not the whole table
    const bool countFirst =
        static_cast<__int128>(bounds->highest) - bounds->lowest > kCountFirstRowids;
    int rows = 0;
    // Declared before the readers, which read them until they end.
    std::vector<qint64> rowids;
    std::optional<RowPlaces> places;
    std::optional<SideReaders> sideReaders;
    unsigned started = 0;
    try {
      if (countFirst) {
        if (shareable) {
          places = RowPlaces::Count(database.get(), read, bounds->lowest, bounds->highest,
                                    PageReaderCount(std::numeric_limits<int>::max()));
          rows = places->rows();
        } else {
          rows = CountRows(database.get(), read);
        }
        const RowPlaces* placesOrNone = places ? &*places : nullptr;
        const int lastPage = PageCount(rows) - 1;
        RowStore lastRows = ReadPageByPlace(database.get(), read, lastPage, rows, placesOrNone);
        sink.beginPages(RowStore(StorageFor(read.decodeTypes)), rows, kPageRows, {});
        sink.placePage(lastPage, std::move(lastRows));
        sideReaders.emplace(read, rows, placesOrNone, sink);
        if (shareable) {
          sideReaders->start(1);
          started = 1;
        }
      }
      rowids = ReadRowids(database.get(), read, *bounds, shareable);
    } catch (const core::EOleException&) {
      if (FetchStopRequested() || countFirst) throw;
      ReadRestInOrder(database.get(), read, sink);
      return;
    }
    if (countFirst && static_cast<int>(rowids.size()) != rows) ThrowTableChangedWhileRead();
    rows = static_cast<int>(rowids.size());
    const int pages = PageCount(rows);
    // Without a column that holds the rowid, no row is looked for by it.
    std::vector<qint64> firstKeys =
        read.rowidColumn >= 0 ? FirstKeysOfPages(rowids) : std::vector<qint64>();
    if (countFirst) {
      sink.setFirstKeys(std::move(firstKeys));
    } else {
      // The first page, here already, becomes the first of the pages.
      sink.beginPages(RowStore(StorageFor(read.decodeTypes)), rows, kPageRows,
                      std::move(firstKeys));
      sideReaders.emplace(read, rows, nullptr, sink);
    }
    sideReaders->setRowids(rowids);
    if (shareable) sideReaders->start(std::max(PageReaderCount(pages) - 1, started) - started);
    ReadPages(statement.get(), read, rowids, sink);
    sideReaders->finish();
  }
  statement.reset();
  Run(database.get(), "COMMIT");
}

}  // namespace db::sqlite
