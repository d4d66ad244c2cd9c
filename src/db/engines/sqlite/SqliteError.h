#pragma once

#include <sqlite3.h>

#include <QString>

#include "db/api/DatabaseError.h"

namespace db::sqlite {

// The layer's own form, with a message of this program's, beside the engine's forms below.
using db::ThrowDatabaseError;

// Throws core::EOleException with the last error the engine reported on `database`.
[[noreturn]] void ThrowDatabaseError(sqlite3* database);
// The same for a statement that ended with `result` and SQLite's `engineText`: a file locked by
// another program, and a value larger than this program handles, are said so in its own words.
[[noreturn]] void ThrowDatabaseError(int result, const QString& engineText);

}  // namespace db::sqlite
