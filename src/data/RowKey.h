#pragma once

#include <QString>
#include <vector>

#include "db/api/CellValue.h"
#include "db/api/Cursor.h"

namespace data {

// The values of a row's key columns, copied out of the cursor so that they outlive a re-read of
// the rows; empty when the result has no key column.
class RowKey {
 public:
  RowKey(const db::Cursor& cursor, int row);

  bool empty() const { return cells_.empty(); }
  // The row of `cursor` with the same key values, compared as stored, among its rows from
  // `firstRow` on (or anywhere, where the cursor finds it by its key); -1 when none has them, or
  // none yet.
  int findIn(const db::Cursor& cursor, int firstRow = 0) const;

 private:
  struct KeyCell {
    int column;
    db::CellValue::Kind kind;
    qint64 integer;
    double real;
    QString text;
  };

  bool matches(const db::Cursor& cursor, int row) const;

  std::vector<KeyCell> cells_;
};

}  // namespace data
