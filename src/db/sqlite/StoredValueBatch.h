#pragma once

#include <sqlite3.h>

#include <QtGlobal>
#include <vector>

#include "ValueDecoding.h"

namespace db {

// The values of a run of result rows copied out of the statement as the engine stored them, so
// that they can be decoded and stored after the statement has stepped on (on another thread).
class StoredValueBatch {
 public:
  // Room for `rows` rows is made at once.
  StoredValueBatch(const std::vector<ColumnDecoder>& decoders, int rows);

  // Copies the current row of `statement`.
  void copyRow(sqlite3_stmt* statement);
  int rowCount() const { return rowCount_; }
  StoredValue value(int row, int column) const;

 private:
  // A value in 16 bytes: the number itself, or where its bytes lie in bytes_.
  struct Cell {
    qint64 payload = 0;  // the integer, the double's bits, or the offset of the bytes
    quint32 size = 0;    // bytes
    int storageClass = SQLITE_NULL;
  };

  std::vector<bool> heldAsText_;
  int rowCount_ = 0;
  std::vector<Cell> cells_;
  std::vector<char> bytes_;
};

}  // namespace db
