#pragma once

#include <vector>

#include "db/api/Cursor.h"

namespace db {

// What every engine does the same way when it writes one row change.

// Fails the change because the row is no longer as this program read it, or no longer there.
[[noreturn]] void ThrowRowNotFound();

// The changed columns, each once (the last value given wins), in column order.
std::vector<ColumnValue> DistinctColumns(const std::vector<ColumnValue>& values);

}  // namespace db
