/*
 * Makes the sample database files the benchmarks read and measures what their results are compared
 * with. A file is made on the first request for its order count and found by its path afterwards;
 * the value count steps the shared select over that same file. Only the value count is cached in
 * the process, while the heap figure is read afresh at each call.
 */
#include "BenchDatabases.h"

#include <malloc.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <stdexcept>

const char* const kOrdersTable = "訂貨主檔";
const char* const kSelectOrders = "SELECT * FROM \"訂貨主檔\"";

std::string BenchDatabasePath(int orderCount) {
  const std::string path = "/tmp/orders-bench-" + std::to_string(orderCount) + ".mdb";
  if (!std::filesystem::exists(path)) {
    const std::string command = std::string(SAMPLE_DATABASE_TOOL) + " --output " + path +
                                " --orders " + std::to_string(orderCount) + " > /dev/null";
    if (std::system(command.c_str()) != 0) throw std::runtime_error("cannot make " + path);
  }
  return path;
}

std::int64_t OrdersValueBytes(int orderCount) {
  static std::map<int, std::int64_t> counted;
  if (const auto found = counted.find(orderCount); found != counted.end()) return found->second;
  sqlite3* database = nullptr;
  sqlite3_open_v2(BenchDatabasePath(orderCount).c_str(), &database, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(database, kSelectOrders, -1, &statement, nullptr);
  std::int64_t bytes = 0;
  while (sqlite3_step(statement) == SQLITE_ROW) {
    for (int column = 0; column < sqlite3_column_count(statement); ++column) {
      const char* declared = sqlite3_column_decltype(statement, column);
      const bool text = declared && std::string(declared).starts_with("NVARCHAR");
      // The type is tested before the size is asked for, since asking for UTF-16 bytes can convert
      // the value. A five-character NVARCHAR adds 10 bytes, a date 8.
      if (sqlite3_column_type(statement, column) == SQLITE_NULL) continue;
      bytes += text ? sqlite3_column_bytes16(statement, column) : 8;
    }
  }
  sqlite3_finalize(statement);
  sqlite3_close(database);
  return counted[orderCount] = bytes;
}

std::int64_t HeapBytesInUse() {
  // Large blocks are mapped outside the arenas and counted only in hblkhd, so both fields are
  // needed.
  const struct mallinfo2 info = mallinfo2();
  return static_cast<std::int64_t>(info.uordblks + info.hblkhd);
}
