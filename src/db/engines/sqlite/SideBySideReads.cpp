/*
 * Spreads the slices of one read over several connections to the same file, one thread for each
 * extra connection. The calling thread and the side threads draw slice numbers from a shared
 * counter, and a flag per slice records which ones finished. After all threads are joined, the
 * caller reads the unfinished slices itself.
 */
#include "SideBySideReads.h"

#include <atomic>
#include <exception>
#include <thread>
#include <vector>

#include "DatabaseFile.h"
#include "SqliteStatement.h"
#include "core/Exception.h"
#include "db/fetch/FetchStop.h"

namespace db::sqlite {
namespace {

void Run(sqlite3* database, const char* text) {
  StatementHandle statement = PrepareStatement(database, QString::fromUtf8(text));
  RunStatement(statement.get());
}

}  // namespace

DatabaseHandle OpenFetchReader(const QString& path) {
  DatabaseHandle database = OpenDatabaseForReading(path);
  sqlite3_progress_handler(
      database.get(), 1000, [](void*) { return FetchStopRequested() ? 1 : 0; }, nullptr);
  return database;
}

DatabaseHandle BeginSideRead(const QString& path) {
  try {
    DatabaseHandle database = OpenFetchReader(path);
    // With no busy handler a locked file fails at once instead of waiting, and the caller gets
    // null.
    sqlite3_busy_handler(database.get(), nullptr, nullptr);
    // A plain BEGIN takes no lock; the first read does.
    Run(database.get(), "BEGIN");
    Run(database.get(), "PRAGMA schema_version");  // the read begins here
    return database;
  } catch (const core::EOleException&) {
    return nullptr;
  }
}

void ReadSlicesSideBySide(sqlite3* database, const QString& path, unsigned slices,
                          unsigned connections,
                          const std::function<void(sqlite3*, unsigned)>& readSlice) {
  std::atomic<unsigned> nextSlice{0};
  // Bytes rather than bool: vector<bool> packs flags into shared words, which threads could not
  // set independently.
  std::vector<char> sliceRead(slices, 0);
  // Each connection takes the next slice nobody has taken, until none is left.
  auto readSlices = [&](sqlite3* connection) {
    for (unsigned slice = nextSlice++; slice < slices; slice = nextSlice++) {
      readSlice(connection, slice);
      sliceRead[slice] = 1;
    }
  };
  // The flag is per thread, so it is handed on for the side reads to stop too.
  const std::atomic<bool>* stopFlag = ThreadStopFlag();
  std::vector<std::thread> threads;
  // The calling thread counts as one: 4 connections and 3 slices start 2 threads.
  for (unsigned side = 1; side < std::min(connections, slices); ++side) {
    try {
      threads.emplace_back([&] {
        SetThreadStopFlag(stopFlag);
        try {
          if (DatabaseHandle sideDatabase = BeginSideRead(path)) readSlices(sideDatabase.get());
        } catch (...) {
          // The first connection reads the slice again, and fails there if it must.
        }
        SetThreadStopFlag(nullptr);
      });
    } catch (const std::system_error&) {
      break;  // no more threads: those there are read the slices
    }
  }
  std::exception_ptr failure;
  try {
    readSlices(database);
  } catch (...) {
    // Held until the threads are joined, since they use this function's locals.
    failure = std::current_exception();
  }
  for (std::thread& thread : threads) thread.join();
  if (failure) std::rethrow_exception(failure);
  for (unsigned slice = 0; slice < slices; ++slice) {
    if (!sliceRead[slice]) readSlice(database, slice);
  }
}

}  // namespace db::sqlite
