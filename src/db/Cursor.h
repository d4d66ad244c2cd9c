#pragma once

#include <QVariant>
#include <cstddef>
#include <utility>
#include <vector>

#include "CellValue.h"
#include "ColumnDescription.h"

namespace db {

// A value to write into one column of a row, in the representation CellValue uses for that
// column's type: a null QVariant for null, qint64 for Integer kinds (ten-thousandths for BCD),
// double for Real kinds (days for DateTime), QString for text.
using ColumnValue = std::pair<int, QVariant>;  // column index, value

// The client-side result of one command: every row fetched when it was opened, held compactly,
// with the changes of this program applied to it. Rows are addressed by their position in the
// result (0-based). Each change is sent to the database at once and alone; when the database
// refuses it, the cursor is unchanged and core::EOleException carries the database's text.
class Cursor {
 public:
  virtual ~Cursor() = default;

  virtual const std::vector<ColumnDescription>& columns() const = 0;
  // Rows can be written back: one table, its key (or rowid) in the result, a writable file.
  virtual bool canModify() const = 0;

  virtual int rowCount() const = 0;
  // Decodes the value on its first read and keeps it with the row.
  virtual CellValue value(int row, int column) const = 0;

  // Writes the changed columns of a row, found by its key and guarded by the original values of
  // the changed columns; a row changed or deleted by someone else since it was read fails with
  // "Row cannot be located for updating. Some values may have been changed since it was last
  // read" and nothing is overwritten.
  virtual void updateRow(int row, const std::vector<ColumnValue>& changed) = 0;
  // Stores a new row and places it at `position`; the database-numbered key is read back into it.
  virtual void insertRow(int position, const std::vector<ColumnValue>& values) = 0;
  virtual void deleteRow(int row) = 0;
  // Runs the command again and replaces every row.
  virtual void refresh() = 0;

  // Bytes the fetched rows take in memory, unused capacity included; 0 when not known.
  virtual std::size_t memoryBytes() const { return 0; }
};

}  // namespace db
