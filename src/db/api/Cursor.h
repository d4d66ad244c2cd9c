#pragma once

#include <QVariant>
#include <cstddef>
#include <limits>
#include <utility>
#include <vector>

#include "CellValue.h"
#include "ColumnDescription.h"

namespace db {

// A value to write into one column of a row, in the representation CellValue uses for that
// column's type: a null QVariant for null, qint64 for Integer kinds (ten-thousandths for BCD),
// double for Real kinds (days for DateTime), QString for text.
using ColumnValue = std::pair<int, QVariant>;  // column index, value

// The client-side result of one command: its rows, held compactly, with the changes of this
// program applied to them. Rows are addressed by their position in the result (0-based). Each
// change is sent to the database at once and alone; when the database refuses it, the cursor is
// unchanged and core::EOleException carries the database's text.
//
// A large result may still be arriving after the open (and each refresh) has returned with its
// first rows: the rest are fetched in the background and count only once they are taken, so that
// the rows the reader counts never change under it between its own calls. Or the rows are counted
// at once, the values of each coming later: a row not yet come reads as null, and is asked for
// before the others.
class Cursor {
 public:
  virtual ~Cursor() = default;

  virtual const std::vector<ColumnDescription>& columns() const = 0;
  // Rows can be written back: one table, its key (or rowid) in the result, a writable file.
  virtual bool canModify() const = 0;

  // The rows taken so far.
  virtual int rowCount() const = 0;
  // More rows may still come: some are fetched but not yet taken, the fetch still runs, or it
  // ended in a failure not yet thrown by throwFetchFailure().
  virtual bool arriving() const { return false; }
  // Takes the rows fetched since the last call, which then count in rowCount() after the others;
  // returns how many.
  virtual int takeArrivedRows() { return 0; }
  // Waits until `rows` rows are fetched or the fetch has ended, then takes them.
  virtual void fetchUntil(int rows) {}
  // Waits until the values of `row`, one of the rows counted, have come (see above).
  virtual void waitForRow(int row) {}
  // The values of `row`, one of the rows counted, have come.
  virtual bool rowPresent(int row) const { return true; }
  // Waits until the fetch has ended, every row and every value in, and takes them.
  virtual void waitForEveryRow() { fetchUntil(std::numeric_limits<int>::max()); }
  // The row whose value in `column` is the integer `key`, when the rows ascend by that column and
  // it can be found without reading every row: -1 when no row has it; kPlaceNotYetKnown until
  // the rows' keys have come (a moment after the open); kPlaceNotKnown otherwise.
  static constexpr int kPlaceNotKnown = -2;
  static constexpr int kPlaceNotYetKnown = -3;
  virtual int placeOfKey(int column, qint64 key) const { return kPlaceNotKnown; }
  // Waits until every row is counted (the fetch has ended, or it counted its rows at once) and
  // says how many rows there are then, taking none: what rowCount() counts stays as it was.
  virtual int countEveryRow() { return rowCount(); }
  // Throws, once, the failure that ended the fetch before its end; the rows fetched stay.
  virtual void throwFetchFailure() {}
  // The value of a cell, as the row store holds it.
  virtual CellValue value(int row, int column) const = 0;

  // Writes the changed columns of a row, found by its key and guarded by the original values of
  // the changed columns; a row changed or deleted by someone else since it was read fails with
  // "Row cannot be located for updating. Some values may have been changed since it was last
  // read" and nothing is overwritten.
  virtual void updateRow(int row, const std::vector<ColumnValue>& changed) = 0;
  // Stores a new row and places it at `position`; the database-numbered key is read back into it.
  virtual void insertRow(int position, const std::vector<ColumnValue>& values) = 0;
  virtual void deleteRow(int row) = 0;
  // Runs the command again and replaces every row; the old ones stay when running it fails.
  virtual void refresh() = 0;

  // Bytes the fetched rows take in memory, unused capacity included; 0 when not known.
  virtual std::size_t memoryBytes() const { return 0; }
};

}  // namespace db
