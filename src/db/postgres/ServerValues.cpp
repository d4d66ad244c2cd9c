/*
 * Converts between the text form the server uses for values and the numbers or text held in the
 * row store. Reading goes through DecodeServerText, which picks a parser by the column's
 * ColumnType and keeps the server's own text when that parser refuses it. Writing goes through
 * EncodeCellValue or EncodeVariantValue, which pair the text with the type from SentType and share
 * IntegerText and NumberText. Both directions must agree on the scales: ten-thousandths in a
 * qint64 for BCD, days from the epoch for dates.
 */
#include "ServerValues.h"

#include <QDate>
#include <QDateTime>
#include <charconv>
#include <cmath>
#include <limits>

#include "ServerTypes.h"
#include "db/StoredDateTime.h"

namespace db {
namespace {

constexpr qint64 kTenThousand = 10000;
constexpr qint64 kMicrosecondsPerDay = 86400LL * 1000000;
constexpr qint64 kJulianDayOfEpoch = 2415019;  // 30 December 1899

// Succeeds only when the whole text is one number in range: an empty text, "12a" or an overflow
// gives none, and the caller then keeps the text.
template <typename Number>
std::optional<Number> ParseNumber(QByteArrayView text) {
  Number number{};
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, number);
  if (error != std::errc() || stop != end) return std::nullopt;
  return number;
}

// The server writes infinities and NaN in words of its own.
std::optional<double> ParseFloat(QByteArrayView text, bool single) {
  if (text == "Infinity") return std::numeric_limits<double>::infinity();
  if (text == "-Infinity") return -std::numeric_limits<double>::infinity();
  if (text == "NaN") return std::numeric_limits<double>::quiet_NaN();
  if (single) {
    // Parsed as a float first, so the double holds exactly the single-precision value; NumberText
    // narrows it again and "0.1" goes back as "0.1", not as 0.10000000149011612.
    const std::optional<float> value = ParseNumber<float>(text);
    return value ? std::optional<double>(static_cast<double>(*value)) : std::nullopt;
  }
  return ParseNumber<double>(text);
}

// "-12.34567" as ten-thousandths, rounded half away from zero as the server rounds; none when it
// does not fit.
std::optional<qint64> ParseTenThousandths(QByteArrayView text) {
  qsizetype position = 0;
  const bool negative = !text.isEmpty() && text.at(0) == '-';
  if (negative) ++position;
  qint64 value = 0;
  int fractionDigits = -1;  // -1 before the point
  bool roundUp = false;
  bool anyDigit = false;
  for (; position < text.size(); ++position) {
    const char character = text.at(position);
    if (character == '.' && fractionDigits < 0) {
      fractionDigits = 0;
      continue;
    }
    if (character < '0' || character > '9') return std::nullopt;
    anyDigit = true;
    // Four places are kept, the fifth digit alone decides the rounding and later ones are only
    // checked to be digits: "-12.34567" gives 123456, then 123457, returned as -123457.
    if (fractionDigits >= 4) {
      if (fractionDigits == 4) roundUp = character >= '5';
      ++fractionDigits;
      continue;
    }
    // Refusing a little below the limit leaves room for any next digit and for the increment after
    // the loop, so neither can overflow.
    if (value > (std::numeric_limits<qint64>::max() - 9) / 10) return std::nullopt;
    value = value * 10 + (character - '0');
    if (fractionDigits >= 0) ++fractionDigits;
  }
  if (!anyDigit) return std::nullopt;
  // Missing places are filled with zeros: "12.5" arrives as 125 with one place and becomes 125000.
  // A rounded value already has its four places and skips this.
  for (int digits = std::max(fractionDigits, 0); digits < 4; ++digits) {
    if (value > std::numeric_limits<qint64>::max() / 10) return std::nullopt;
    value *= 10;
  }
  if (roundUp) ++value;
  return negative ? -value : value;
}

// A timestamp with time zone comes in the session's zone with its offset ("+08", "-03:30") last.
QByteArrayView WithoutZoneOffset(QByteArrayView text) {
  // Searches from the end and stops before index 10, because the hyphens inside "2024-05-01" would
  // otherwise pass for the sign of an offset. A space or a point means that the time has no
  // offset.
  for (qsizetype position = text.size() - 1; position > 10; --position) {
    const char character = text.at(position);
    if (character == '+' || character == '-') return text.first(position);
    if (character == ' ' || character == '.') break;
  }
  return text;
}

StoredCell DecodeDateTime(QByteArrayView text, Oid serverType) {
  const QByteArrayView local =
      serverType == server_type::kTimestampTz ? WithoutZoneOffset(text) : text;
  if (const std::optional<double> days = ParseStoredDateTime(local)) return StoredCell::Real(*days);
  // The fallback keeps the full text, offset included, not the shortened view.
  return StoredCell::Utf8(text);
}

StoredCell DecodeNumber(QByteArrayView text, const ServerColumn& column) {
  switch (column.type) {
    case ColumnType::BCD:
      if (const std::optional<qint64> value = ParseTenThousandths(text)) {
        return StoredCell::Integer(*value);
      }
      break;
    case ColumnType::Single:
    case ColumnType::Float:
      if (const std::optional<double> value = ParseFloat(text, column.type == ColumnType::Single)) {
        return StoredCell::Real(*value);
      }
      break;
    case ColumnType::DateTime:
      return DecodeDateTime(text, column.serverType);
    // Other types are read as whole numbers, so a text such as "1.5" ends up as text below.
    default:
      if (const std::optional<qint64> value = ParseNumber<qint64>(text)) {
        return StoredCell::Integer(*value);
      }
      break;
  }
  return StoredCell::Utf8(text);
}

QByteArray DecimalText(qint64 tenThousandths) {
  const bool negative = tenThousandths < 0;
  // Negating as unsigned is defined even for the lowest qint64, whose positive counterpart a
  // qint64 cannot hold.
  const quint64 magnitude =
      negative ? 0 - static_cast<quint64>(tenThousandths) : static_cast<quint64>(tenThousandths);
  // The remainder needs its leading zeros: 10005 is "1.0005", not "1.5". The sign is added
  // afterwards because -5 has a quotient of 0, which would lose it.
  QByteArray text = QByteArray::number(magnitude / kTenThousand) + '.' +
                    QByteArray::number(magnitude % kTenThousand).rightJustified(4, '0');
  return negative ? '-' + text : text;
}

// Without a precision, to_chars writes the fewest digits that read back as the same Number, so the
// template type matters: a float passed as a double would show its conversion digits.
template <typename Number>
QByteArray ShortestText(Number value) {
  if (std::isnan(value)) return QByteArrayLiteral("NaN");
  if (std::isinf(value)) return value > 0 ? QByteArrayLiteral("Infinity") : "-Infinity";
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return QByteArray(buffer, result.ptr - buffer);
}

QByteArray NumberText(double value, const ServerColumn& column) {
  switch (column.type) {
    case ColumnType::BCD:
      return DecimalText(static_cast<qint64>(std::llround(value * kTenThousand)));
    case ColumnType::Single:
      return ShortestText(static_cast<float>(value));
    case ColumnType::DateTime:
      return FormatServerDateTime(value, column.serverType);
    case ColumnType::Float:
      return ShortestText(value);
    default:
      // Whole values avoid to_chars, which writes 100000 as "1e+05", a form the server does not
      // accept for an integer.
      if (value == std::trunc(value)) return QByteArray::number(static_cast<qint64>(value));
      return ShortestText(value);
  }
}

QByteArray IntegerText(qint64 value, const ServerColumn& column) {
  switch (column.type) {
    case ColumnType::BCD:
      // An integer for a BCD column is already scaled, so 15000 is "1.5000"; NumberText takes the
      // unscaled 1.5 and scales it itself.
      return DecimalText(value);
    case ColumnType::Single:
    case ColumnType::Float:
    case ColumnType::DateTime:
      return NumberText(static_cast<double>(value), column);
    default:
      return QByteArray::number(value);
  }
}

// A value kept as text is compared and sent as text; every other as the column's own type.
Oid SentType(const ServerColumn& column) {
  return column.readAsText ? server_type::kText : column.serverType;
}

}  // namespace

RowStore::Storage ServerStorageFor(ColumnType type) {
  return type == ColumnType::WideString || type == ColumnType::Memo ? RowStore::Storage::Text
                                                                    : RowStore::Storage::Number;
}

std::vector<RowStore::Storage> ServerStorage(const std::vector<ServerColumn>& columns) {
  std::vector<RowStore::Storage> storage;
  storage.reserve(columns.size());
  for (const ServerColumn& column : columns) storage.push_back(ServerStorageFor(column.type));
  return storage;
}

// A column stored as Number can still yield a text cell, so callers must not infer the cell's kind
// from the column's storage.
StoredCell DecodeServerText(QByteArrayView text, const ServerColumn& column) {
  if (ServerStorageFor(column.type) == RowStore::Storage::Text) return StoredCell::Utf8(text);
  return DecodeNumber(text, column);
}

QByteArray FormatServerDateTime(double days, Oid serverType) {
  // Before the epoch the whole value is negative while the time of day still counts forward.
  const double wholeDays = std::trunc(days);
  // The fraction loses its sign here: -1.25 is day -1 at 06:00, which is 29 December 1899 06:00.
  qint64 microseconds = std::llround(std::fabs(days - wholeDays) * kMicrosecondsPerDay);
  qint64 dayNumber = static_cast<qint64>(wholeDays);
  // Rounding can reach a full 24 hours, which would print as "24:00:00"; it becomes midnight of
  // the next day, also for negative values.
  if (microseconds >= kMicrosecondsPerDay) {
    microseconds -= kMicrosecondsPerDay;
    ++dayNumber;
  }
  const QDate date = QDate::fromJulianDay(kJulianDayOfEpoch + dayNumber);
  const qint64 seconds = microseconds / 1000000;
  const QByteArray time = QStringLiteral("%1:%2:%3.%4")
                              .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
                              .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
                              .arg(seconds % 60, 2, 10, QLatin1Char('0'))
                              .arg(microseconds % 1000000, 6, 10, QLatin1Char('0'))
                              .toLatin1();
  const QByteArray day = date.toString(Qt::ISODate).toLatin1();
  if (serverType == server_type::kDate) return day;
  if (serverType == server_type::kTime) return time;
  return day + ' ' + time;
}

ServerValue EncodeCellValue(const CellValue& value, const ServerColumn& column) {
  switch (value.kind) {
    case CellValue::Kind::Null:
      return ServerValue::Null(SentType(column));
    case CellValue::Kind::Integer:
      return ServerValue::Text(SentType(column), IntegerText(value.integer, column));
    case CellValue::Kind::Real:
      return ServerValue::Text(SentType(column), NumberText(value.real, column));
    case CellValue::Kind::Text:
      // Text goes out unparsed whatever the column's type, so it is the server that accepts or
      // rejects it.
      return ServerValue::Text(SentType(column), value.text.toUtf8());
  }
  return ServerValue::Null(SentType(column));
}

ServerValue EncodeVariantValue(const QVariant& value, const ServerColumn& column) {
  const Oid type = SentType(column);
  if (value.isNull()) return ServerValue::Null(type);
  switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
      // For a BCD column the integer counts ten-thousandths here too, as it does in a CellValue.
      return ServerValue::Text(type, IntegerText(value.toLongLong(), column));
    case QMetaType::Double:
    case QMetaType::Float:
      return ServerValue::Text(type, NumberText(value.toDouble(), column));
    case QMetaType::QDate:
      return ServerValue::Text(type, value.toDate().toString(Qt::ISODate).toLatin1());
    // Written to the millisecond and without an offset, so the server reads it in the session's
    // zone when the column has one.
    case QMetaType::QDateTime:
      return ServerValue::Text(
          type, value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toLatin1());
    default:
      return ServerValue::Text(type, value.toString().toUtf8());
  }
}

}  // namespace db
