#pragma once

#include <sqlite3.h>

#include <QByteArrayView>
#include <optional>
#include <vector>

#include "db/api/ColumnDescription.h"
#include "db/store/RowStore.h"
#include "db/store/StoredCell.h"

namespace db::sqlite {

// Text types are held as text; every other type as numbers, with room for a stored value that
// does not fit.
RowStore::Storage StorageFor(ColumnType type);
std::vector<RowStore::Storage> StorageFor(const std::vector<ColumnType>& types);

// A value of the current row as the engine stored it: its storage class and what belongs to it.
// For a column held as text every value but null is read as text, numbers in SQLite's text form.
// `bytes` points into the statement, or wherever the value was copied to.
struct StoredValue {
  int storageClass = SQLITE_NULL;
  qint64 integer = 0;    // SQLITE_INTEGER
  double real = 0;       // SQLITE_FLOAT
  QByteArrayView bytes;  // SQLITE_TEXT or SQLITE_BLOB, as UTF-8 text
};

// The value is read through the column's value object: one call into the statement instead of
// two or three, each of which passes the connection's lock and its check for a failed
// allocation. A connection of ours is never used by two threads at once, so reading the value
// object directly is safe.
inline StoredValue ReadStoredValue(sqlite3_stmt* statement, int index, bool heldAsText) {
  sqlite3_value* stored = sqlite3_column_value(statement, index);
  StoredValue value;
  value.storageClass = sqlite3_value_type(stored);
  if (value.storageClass == SQLITE_NULL) return value;
  if (value.storageClass == SQLITE_INTEGER && !heldAsText) {
    value.integer = sqlite3_value_int64(stored);
  } else if (value.storageClass == SQLITE_FLOAT && !heldAsText) {
    value.real = sqlite3_value_double(stored);
  } else {
    // Text first, then its size: asking for the text may convert the value to it.
    const char* text = reinterpret_cast<const char*>(sqlite3_value_text(stored));
    value.bytes = QByteArrayView(text, sqlite3_value_bytes(stored));
    if (heldAsText) value.storageClass = SQLITE_TEXT;
  }
  return value;
}

// Reads result column `index` of the current row in the representation CellValue gives for
// `type`: ten-thousandths for BCD, a single-precision value widened for Single, days for a
// DateTime stored as text. A value that does not fit the type (text in a number or date column,
// a fraction in an integer column) is kept as it was stored. Text views point into the statement
// and live until the next step.
StoredCell DecodeColumnValue(sqlite3_stmt* statement, int index, ColumnType type);

// Decodes one column of many rows in turn exactly as DecodeColumnValue does, faster: neighbouring
// rows often hold the same date, so the last date text and its decoding are kept.
class ColumnDecoder {
 public:
  explicit ColumnDecoder(ColumnType type)
      : type_(type), text_(StorageFor(type) == RowStore::Storage::Text) {}
  bool heldAsText() const { return text_; }
  StoredCell decode(sqlite3_stmt* statement, int index) {
    return decode(ReadStoredValue(statement, index, text_));
  }
  StoredCell decode(const StoredValue& value);

 private:
  static constexpr qsizetype kLongestKept = 32;  // bytes; "YYYY-MM-DD HH:MM:SS.fff" fits

  StoredCell decodeDateText(QByteArrayView text);

  ColumnType type_;
  bool text_;                         // held as text whatever its storage class
  char lastDate_[kLongestKept] = {};  // the last date text decoded
  qsizetype lastDateSize_ = -1;       // its bytes; -1 before the first
  std::optional<double> lastDays_;    // what it decoded to
};

}  // namespace db::sqlite
