#pragma once

#include <sqlite3.h>

#include <QString>
#include <vector>

#include "db/api/ColumnDescription.h"
#include "db/fetch/PagedReading.h"
#include "db/fetch/RowSink.h"
#include "db/store/RowStore.h"

namespace db::sqlite {

class RowPlaces;

// How a whole table is read as one snapshot in pages of rows by rowid ranges: its rowids first,
// which count the rows and give each its place, then the rows of each page, the pages the reader
// looks at first before the others, on several connections at once where the file allows them to
// share one snapshot.
struct PagedTableRead {
  QString path;                         // the database file
  QString table;                        // the table, unquoted
  QString rowidName;                    // a name that reaches the rowid and no column of the table
  QString selectText;                   // the rows' SELECT, without a WHERE clause
  std::vector<ColumnType> decodeTypes;  // of each column the SELECT reads
  // The column holding the rowid under another name (its lone INTEGER PRIMARY KEY); -1 if none.
  int rowidColumn = -1;
};

// The rows of `page` of the table, which has `rows` rows, found by their place rather than by
// their rowids, before those are known: from the start of the slice that `places` says holds
// it, or without them from the nearer end of the table; either takes a step per row skipped.
// Throws core::EOleException with SQLite's text.
RowStore ReadPageByPlace(sqlite3* database, const PagedTableRead& read, int page, int rows,
                         const RowPlaces* places = nullptr);

// Reads the table into `sink` (see RowSink::beginPages); throws core::EOleException with SQLite's
// text, or FetchStopped once the reader no longer wants the rows.
void ReadTableInPages(const PagedTableRead& read, RowSink& sink);

}  // namespace db::sqlite
