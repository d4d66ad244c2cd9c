/*
 * Holds result rows in a grid of fixed-size cells, row by row, with text and blob bytes packed one
 * after another in a single buffer. copyRow fills the next row of cells from the statement, and
 * value rebuilds a StoredValue from a cell. Clearing resets only the two counters, so later rows
 * overwrite the old ones.
 */
#include "StoredValueBatch.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace db::sqlite {

StoredValueBatch::StoredValueBatch(const std::vector<ColumnDecoder>& decoders, int rows)
    : capacity_(rows) {
  constexpr std::size_t kBytesPerText = 32;  // a first guess; the bytes grow as they must
  heldAsText_.reserve(decoders.size());
  for (const ColumnDecoder& decoder : decoders) heldAsText_.push_back(decoder.heldAsText());
  cells_.resize(decoders.size() * rows);
  bytes_.resize(decoders.size() * rows * kBytesPerText);
}

void StoredValueBatch::copyBytes(Cell& cell, const char* bytes, int size) {
  if (bytes_.size() - usedBytes_ < static_cast<std::size_t>(size)) {
    // Grows to double, or to what is needed if that is more. Cells hold offsets, not pointers, so
    // they survive the move to a new buffer.
    bytes_.resize(std::max(bytes_.size() * 2, usedBytes_ + size));
  }
  if (size > 0) std::memcpy(bytes_.data() + usedBytes_, bytes, size);
  cell.payload = static_cast<qint64>(usedBytes_);
  cell.size = static_cast<quint32>(size);
  usedBytes_ += size;
}

// Does not check for room: after it returns false, clear the batch before copying again.
bool StoredValueBatch::copyRow(sqlite3_stmt* statement) {
  const int columnCount = static_cast<int>(heldAsText_.size());
  Cell* cell = cells_.data() + static_cast<std::size_t>(rowCount_) * columnCount;
  for (int column = 0; column < columnCount; ++column, ++cell) {
    const StoredValue value = ReadStoredValue(statement, column, heldAsText_[column]);
    cell->storageClass = value.storageClass;
    switch (value.storageClass) {
      case SQLITE_NULL:
        // The payload may be left from an earlier run; value() ignores it for a null.
        break;
      case SQLITE_INTEGER:
        cell->payload = value.integer;
        break;
      case SQLITE_FLOAT:
        cell->payload = std::bit_cast<qint64>(value.real);
        break;
      default:
        copyBytes(*cell, value.bytes.data(), static_cast<int>(value.bytes.size()));
    }
  }
  return ++rowCount_ < capacity_;
}

StoredValue StoredValueBatch::value(int row, int column) const {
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
      // A view into the buffer, not a copy: it holds only until the next copyRow or clear.
      value.bytes = QByteArrayView(bytes_.data() + cell.payload, cell.size);
  }
  return value;
}

void StoredValueBatch::clear() {
  rowCount_ = 0;
  usedBytes_ = 0;
}

}  // namespace db::sqlite
