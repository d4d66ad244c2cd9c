#pragma once

#include <QtGlobal>
#include <limits>
#include <vector>

#include "db/FetchTuning.h"

namespace db {

// What every engine's read of a table in pages shares (see RowSink::beginPages).

constexpr int PageCount(int rows) {
  return (rows + kPageRows - 1) / kPageRows;
}

// The most rows a table read in pages can hold: positions stay ints, with room for a page more.
constexpr qint64 kMostPagedRows = std::numeric_limits<int>::max() - kPageRows;

// `rows`, counted by the database, as the rows a read in pages holds; throws core::EOleException
// beyond kMostPagedRows.
int PagedRowCount(qint64 rows);

// The first key of each page of rows whose keys, in order, are `keys`.
std::vector<qint64> FirstKeysOfPages(const std::vector<qint64>& keys);

// The connections that read side by side, the first included, for `work` pages or slices: one
// processor is left to the windows, and beyond kMostPageReaders the file's or the server's pages,
// not the processors, set the pace.
unsigned PageReaderCount(int work);

// A page that does not hold the rows its keys say: the snapshot holds, so only a file written
// without its journal, or a server that breaks its own snapshot, gets here.
[[noreturn]] void ThrowTableChangedWhileRead();

}  // namespace db
