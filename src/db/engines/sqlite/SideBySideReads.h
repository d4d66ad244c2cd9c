#pragma once

#include <QString>
#include <functional>

#include "SqliteHandles.h"

namespace db::sqlite {

// A connection that reads for the fetch: its statements, a scan before its first row included,
// stop when the fetch is asked to stop.
DatabaseHandle OpenFetchReader(const QString& path);

// A connection of its own for a thread that reads beside the first connection, its read begun
// while the first one's read holds every writer out (a file not in WAL mode), so that both read
// the same rows; null when it cannot begin at once (a writer waits for the file).
DatabaseHandle BeginSideRead(const QString& path);

// Calls `readSlice(connection, slice)` once for each of `slices` slices of a read: on `database`,
// and at the same time on up to `connections` - 1 connections beside it (see BeginSideRead). A
// slice that fails beside it, or finds no connection there, is read again on `database`, where
// a failure is thrown. Each call writes only what belongs to its own slice.
void ReadSlicesSideBySide(sqlite3* database, const QString& path, unsigned slices,
                          unsigned connections,
                          const std::function<void(sqlite3*, unsigned)>& readSlice);

}  // namespace db::sqlite
