/*
 * Turns a value as SQLite stored it into a cell of the row store: its storage class picks the
 * branch, then the column's type decides how an integer or a real is represented. A ColumnDecoder
 * carries the last date text from one call to the next, so it pays off only when kept for a whole
 * column; DecodeColumnValue makes a new one each time. Currency out of range and text that is no
 * date are passed on in their stored form.
 */
#include "ValueDecoding.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "db/values/StoredDateTime.h"

namespace db::sqlite {
namespace {

constexpr double kTenThousandths = 10000.0;

double WidenedSingle(double value) {
  return static_cast<double>(static_cast<float>(value));
}

StoredCell CurrencyFromInteger(qint64 value) {
  // The limit comes to 922337203685477: one more, times 10000, would overflow 64 bits, so it
  // becomes a Real holding the amount itself, not ten-thousandths.
  constexpr qint64 kLargest = std::numeric_limits<qint64>::max() / 10000;
  if (value > kLargest || value < -kLargest) return StoredCell::Real(static_cast<double>(value));
  return StoredCell::Integer(value * 10000);
}

StoredCell CurrencyFromReal(double value) {
  // 12.34567 scales to about 123456.7 and is held as 123457.
  const double scaled = std::round(value * kTenThousandths);
  // The bound lies just below the qint64 limit of about 9.22e18, so the cast that follows cannot
  // overflow; NaN and infinities stay Real too.
  if (!std::isfinite(scaled) || std::fabs(scaled) >= 9.2e18) return StoredCell::Real(value);
  return StoredCell::Integer(static_cast<qint64>(scaled));
}

StoredCell FromInteger(qint64 value, ColumnType type) {
  switch (type) {
    case ColumnType::BCD:
      return CurrencyFromInteger(value);
    case ColumnType::Single:
      return StoredCell::Real(WidenedSingle(static_cast<double>(value)));
    case ColumnType::Float:
      return StoredCell::Real(static_cast<double>(value));
    default:
      return StoredCell::Integer(value);
  }
}

StoredCell FromReal(double value, ColumnType type) {
  switch (type) {
    case ColumnType::BCD:
      return CurrencyFromReal(value);
    case ColumnType::Single:
      return StoredCell::Real(WidenedSingle(value));
    default:
      return StoredCell::Real(value);
  }
}

}  // namespace

RowStore::Storage StorageFor(ColumnType type) {
  return type == ColumnType::WideString || type == ColumnType::Memo ? RowStore::Storage::Text
                                                                    : RowStore::Storage::Number;
}

std::vector<RowStore::Storage> StorageFor(const std::vector<ColumnType>& types) {
  std::vector<RowStore::Storage> storage;
  storage.reserve(types.size());
  for (ColumnType type : types) storage.push_back(StorageFor(type));
  return storage;
}

StoredCell ColumnDecoder::decode(const StoredValue& value) {
  switch (value.storageClass) {
    case SQLITE_NULL:
      return StoredCell::Null();
    case SQLITE_INTEGER:
      return FromInteger(value.integer, type_);
    case SQLITE_FLOAT:
      return FromReal(value.real, type_);
    default:  // text, or a blob read as its bytes
      if (type_ == ColumnType::DateTime) return decodeDateText(value.bytes);
      return StoredCell::Utf8(value.bytes);
  }
}

StoredCell DecodeColumnValue(sqlite3_stmt* statement, int index, ColumnType type) {
  return ColumnDecoder(type).decode(statement, index);
}

StoredCell ColumnDecoder::decodeDateText(QByteArrayView text) {
  // An empty view may hold no pointer, which memcmp and memcpy must not be given.
  const bool same = text.size() == lastDateSize_ &&
                    (text.isEmpty() || std::memcmp(text.data(), lastDate_, text.size()) == 0);
  if (!same) {
    lastDays_ = ParseStoredDateTime(text);
    const bool kept = text.size() <= kLongestKept;
    // No text has size -1, so after one too long for the buffer the next is parsed afresh. A text
    // that failed to parse is remembered as well, with lastDays_ empty.
    lastDateSize_ = kept ? text.size() : -1;
    if (kept && !text.isEmpty()) std::memcpy(lastDate_, text.data(), text.size());
  }
  return lastDays_ ? StoredCell::Real(*lastDays_) : StoredCell::Utf8(text);
}

}  // namespace db::sqlite
