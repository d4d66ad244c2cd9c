#pragma once

#include <sqlite3.h>

#include <QtGlobal>
#include <vector>

#include "ValueDecoding.h"

namespace db::sqlite {

// The values of a run of result rows copied out of the statement as the engine stored them, so
// that they can be decoded and stored after the statement has stepped on (on another thread).
// Cleared, it keeps its memory for the next run.
class StoredValueBatch {
 public:
  StoredValueBatch(const std::vector<ColumnDecoder>& decoders, int rows);

  // Copies the current row of `statement`; false once the batch holds the rows it was made for.
  bool copyRow(sqlite3_stmt* statement);
  int rowCount() const { return rowCount_; }
  StoredValue value(int row, int column) const;
  void clear();

 private:
  // A value in 16 bytes: the number itself, or where its bytes lie in bytes_.
  struct Cell {
    qint64 payload;  // the integer, the double's bits, or the offset of the bytes
    quint32 size;    // bytes
    int storageClass;
  };

  void copyBytes(Cell& cell, const char* bytes, int size);

  std::vector<quint8> heldAsText_;  // by column
  int capacity_;                    // rows
  int rowCount_ = 0;
  std::vector<Cell> cells_;  // capacity_ rows of cells, the first rowCount_ of them copied
  std::vector<char> bytes_;
  std::size_t usedBytes_ = 0;
};

}  // namespace db::sqlite
