#pragma once

#include <sqlite3.h>

#include <memory>

namespace db::sqlite {

// sqlite3_close_v2 rather than sqlite3_close: a statement still alive elsewhere must not keep the
// handle from closing cleanly once it is finalized.
struct DatabaseCloser {
  void operator()(sqlite3* database) const { sqlite3_close_v2(database); }
};
struct StatementFinalizer {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};

using DatabaseHandle = std::unique_ptr<sqlite3, DatabaseCloser>;
using StatementHandle = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// Shared by a connection and the cursors opened on it, so a cursor never outlives its database.
using SharedDatabase = std::shared_ptr<sqlite3>;

}  // namespace db::sqlite
