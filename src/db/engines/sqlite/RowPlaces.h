#pragma once

#include <sqlite3.h>

#include <QtGlobal>
#include <vector>

namespace db::sqlite {

struct PagedTableRead;

// Where the rows of a table lie by rowid: its range of rowids cut in slices, with the rows each
// holds, so that the row at a place is found by a walk through one slice rather than through the
// table from one of its ends.
class RowPlaces {
 public:
  // Counts the rows between the rowids `lowest` and `highest` in slices, on `connections`
  // connections side by side (see ReadSlicesSideBySide). Throws core::EOleException with
  // SQLite's text.
  static RowPlaces Count(sqlite3* database, const PagedTableRead& read, qint64 lowest,
                         qint64 highest, unsigned connections);

  int rows() const { return rowsBefore_.empty() ? 0 : rowsBefore_.back(); }

  // Where the walk to the row at `place` (0 the first) begins: the lowest rowid of the slice
  // that holds it, and the rows of the slice before it.
  struct Walk {
    qint64 fromRowid = 0;
    int skip = 0;
  };
  Walk walkTo(int place) const;

 private:
  std::vector<qint64> sliceStarts_;  // ascending
  std::vector<int> rowsBefore_;      // of each slice, then the rows of every slice
};

}  // namespace db::sqlite
