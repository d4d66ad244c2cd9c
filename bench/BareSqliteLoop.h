#pragma once

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdint>
#include <string>

#include "BenchDatabases.h"

// Steps the orders select on the sample file with state.range(0) orders and reads every column
// as stored, once per iteration; `readText` reads a text column and gives its size in bytes.
template <typename ReadText>
void BareLoop(benchmark::State& state, ReadText readText) {
  const std::string path = BenchDatabasePath(static_cast<int>(state.range(0)));
  sqlite3* database = nullptr;
  sqlite3_open_v2(path.c_str(), &database, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  for (auto _ : state) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(database, kSelectOrders, -1, &statement, nullptr);
    const int columns = sqlite3_column_count(statement);
    std::int64_t checksum = 0;
    while (sqlite3_step(statement) == SQLITE_ROW) {
      for (int column = 0; column < columns; ++column) {
        switch (sqlite3_column_type(statement, column)) {
          case SQLITE_INTEGER:
            checksum += sqlite3_column_int64(statement, column);
            break;
          case SQLITE_FLOAT:
            checksum += static_cast<std::int64_t>(sqlite3_column_double(statement, column));
            break;
          case SQLITE_TEXT:
            checksum += readText(statement, column);
            break;
          default:
            break;
        }
      }
    }
    sqlite3_finalize(statement);
    benchmark::DoNotOptimize(checksum);
  }
  sqlite3_close(database);
  state.counters["rows"] = static_cast<double>(state.range(0));
}

// What a user's open is measured against: texts as the UTF-8 the file holds.
inline int ReadUtf8Text(sqlite3_stmt* statement, int column) {
  benchmark::DoNotOptimize(sqlite3_column_text(statement, column));
  return sqlite3_column_bytes(statement, column);
}
