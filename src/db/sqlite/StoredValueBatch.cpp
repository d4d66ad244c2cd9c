/*
 * Packs result rows into two flat arrays: one cell per value, row after row, and the bytes of
 * texts and blobs end to end. Reading a value back finds its cell by row and column and reverses
 * the packing.
 */
#include "StoredValueBatch.h"

#include <bit>

namespace db {

StoredValueBatch::StoredValueBatch(const std::vector<ColumnDecoder>& decoders, int rows) {
  constexpr std::size_t kBytesPerText = 32;  // a guess; the bytes grow as they must
  heldAsText_.reserve(decoders.size());
  for (const ColumnDecoder& decoder : decoders) heldAsText_.push_back(decoder.heldAsText());
  cells_.reserve(decoders.size() * rows);
  bytes_.reserve(decoders.size() * rows * kBytesPerText);
}

void StoredValueBatch::copyRow(sqlite3_stmt* statement) {
  const int columnCount = static_cast<int>(heldAsText_.size());
  for (int column = 0; column < columnCount; ++column) {
    const StoredValue value = ReadStoredValue(statement, column, heldAsText_[column]);
    Cell cell;
    cell.storageClass = value.storageClass;
    switch (value.storageClass) {
      case SQLITE_NULL:
        break;
      case SQLITE_INTEGER:
        cell.payload = value.integer;
        break;
      case SQLITE_FLOAT:
        cell.payload = std::bit_cast<qint64>(value.real);
        break;
      default:
        // An offset stays right when bytes_ reallocates, where a pointer would not. After a first
        // text of 3 bytes, a second of 2 gets payload 3 and size 2.
        cell.payload = static_cast<qint64>(bytes_.size());
        cell.size = static_cast<quint32>(value.bytes.size());
        bytes_.insert(bytes_.end(), value.bytes.begin(), value.bytes.end());
    }
    cells_.push_back(cell);
  }
  ++rowCount_;
}

StoredValue StoredValueBatch::value(int row, int column) const {
  // With 3 columns, row 2 and column 1 lie in cell 2 * 3 + 1 = 7.
  const Cell& cell = cells_[static_cast<std::size_t>(row) * heldAsText_.size() + column];
  StoredValue value;
  value.storageClass = cell.storageClass;
  switch (cell.storageClass) {
    case SQLITE_NULL:
      break;
    case SQLITE_INTEGER:
      value.integer = cell.payload;
      break;
    case SQLITE_FLOAT:
      value.real = std::bit_cast<double>(cell.payload);
      break;
    default:
      // The view points into bytes_, so it holds only until another copyRow makes the array grow
      // or the batch ends.
      value.bytes = QByteArrayView(bytes_.data() + cell.payload, cell.size);
  }
  return value;
}

}  // namespace db
