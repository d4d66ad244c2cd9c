#pragma once

#include <sqlite3.h>

namespace db {

// Throws core::EOleException with the last error the engine reported on `database`.
[[noreturn]] void ThrowDatabaseError(sqlite3* database);

}  // namespace db
