#include "PagedTableRead.h"

#include <algorithm>
#include <exception>
#include <mutex>
#include <thread>

#include "DatabaseFile.h"
#include "FileReaders.h"
#include "RowFetcher.h"
#include "SqliteError.h"
#include "SqliteStatement.h"
#include "ValueDecoding.h"
#include "core/Exception.h"
#include "db/DatabaseError.h"
#include "db/FetchStop.h"

namespace db {
namespace {

// Connections reading pages side by side, the first included: beyond this the file's pages, not
// the processors, set the pace.
constexpr unsigned kMostReaders = 8;

DatabaseHandle OpenReader(const QString& path) {
  DatabaseHandle database = OpenDatabaseForReading(path);
  // A statement that scans before its first row is interrupted as well.
  sqlite3_progress_handler(
      database.get(), 1000, [](void*) { return FetchStopRequested() ? 1 : 0; }, nullptr);
  return database;
}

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

std::vector<qint64> ReadRowids(sqlite3* database, const PagedTableRead& read) {
  const QString rowid = QuotedIdentifier(read.rowidName);
  StatementHandle statement =
      PrepareStatement(database, QStringLiteral("SELECT %1 FROM %2 ORDER BY %1")
                                     .arg(rowid, QuotedIdentifier(read.table)));
  std::vector<qint64> rowids;
  while (StepRow(statement.get())) rowids.push_back(sqlite3_column_int64(statement.get(), 0));
  return rowids;
}

// Fails with SQLite's text when a column read has gone since the table was described.
StatementHandle PreparePageRead(sqlite3* database, const PagedTableRead& read) {
  const QString rowid = QuotedIdentifier(read.rowidName);
  return PrepareStatement(
      database,
      read.selectText + QStringLiteral(" WHERE %1 BETWEEN ?1 AND ?2 ORDER BY %1").arg(rowid));
}

// The rows in the table's order, as they come, up to where reading the table fails: for a file
// whose rowids cannot all be read (a damaged page), the rows before the damage are still shown.
void ReadInOrder(sqlite3* database, const PagedTableRead& read, RowSink& sink) {
  StatementHandle statement = PrepareStatement(database, read.selectText);
  sink.begin(RowStore(StorageFor(read.decodeTypes)));
  FetchRows(statement.get(), read.decodeTypes, sink);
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
    if (pageRows.rowCount() != last - first + 1) {
      // The snapshot holds, so only a file written without its journal can get here.
      ThrowDatabaseError(QStringLiteral(
          "The table changed while its rows were read. Refresh reads them again."));
    }
    sink.placePage(page, std::move(pageRows));
  }
}

// The readers beside the first: each reads pages on a connection of its own, inside a read that
// began while the first one's read held every writer out. A reader that cannot begin at once (a
// writer waits for the file) leaves its pages to the others.
class SideReaders {
 public:
  SideReaders(const PagedTableRead& read, const std::vector<qint64>& rowids, RowSink& sink)
      : read_(read), rowids_(rowids), sink_(sink), stopFlag_(ThreadStopFlag()) {}
  ~SideReaders() { join(); }
  SideReaders(const SideReaders&) = delete;
  SideReaders& operator=(const SideReaders&) = delete;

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
      DatabaseHandle database = OpenReader(read_.path);
      sqlite3_busy_handler(database.get(), nullptr, nullptr);
      Run(database.get(), "BEGIN");
      Run(database.get(), "PRAGMA schema_version");  // the read begins here
      StatementHandle statement = PreparePageRead(database.get(), read_);
      ReadPages(statement.get(), read_, rowids_, sink_);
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
  const std::vector<qint64>& rowids_;
  RowSink& sink_;
  const std::atomic<bool>* stopFlag_;
  std::mutex mutex_;
  std::exception_ptr failure_;  // guarded by mutex_
  std::vector<std::thread> threads_;
};

unsigned SideReaderCount(int pages) {
  const unsigned processors = std::max(1u, std::thread::hardware_concurrency());
  const unsigned readers = std::min({kMostReaders, processors > 1 ? processors - 1 : 1u,
                                     static_cast<unsigned>(std::max(pages, 1))});
  return readers - 1;
}

}  // namespace

void ReadTableInPages(const PagedTableRead& read, RowSink& sink) {
  const ReadingFile reading(read.path);  // from before its read lock is taken until it is gone
  DatabaseHandle database = OpenReader(read.path);
  // One read transaction for every page: they all come from the file as it was at the open.
  Run(database.get(), "BEGIN");
  std::vector<qint64> rowids;
  try {
    rowids = ReadRowids(database.get(), read);
  } catch (const core::EOleException&) {
    if (FetchStopRequested()) throw;
    ReadInOrder(database.get(), read, sink);
    return;
  }
  StatementHandle statement = PreparePageRead(database.get(), read);
  const int rows = static_cast<int>(rowids.size());
  const int pages = (rows + kPageRows - 1) / kPageRows;
  std::vector<qint64> firstKeys;
  if (read.rowidColumn >= 0) {
    for (int page = 0; page < pages; ++page) firstKeys.push_back(rowids[page * kPageRows]);
  }
  sink.beginPages(RowStore(StorageFor(read.decodeTypes)), rows, kPageRows, std::move(firstKeys));
  SideReaders sideReaders(read, rowids, sink);
  if (SnapshotShareable(database.get())) sideReaders.start(SideReaderCount(pages));
  ReadPages(statement.get(), read, rowids, sink);
  sideReaders.finish();
  statement.reset();
  Run(database.get(), "COMMIT");
}

}  // namespace db
