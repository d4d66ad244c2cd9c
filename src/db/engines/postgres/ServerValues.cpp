#include "ServerValues.h"

#include <QDate>
#include <QDateTime>
#include <charconv>
#include <cmath>
#include <limits>

#include "ServerTypes.h"
#include "db/api/DatabaseError.h"
#include "db/values/CivilDays.h"
#include "db/values/DateTimeText.h"
#include "db/values/StoredDateTime.h"
#include "db/values/VariantKind.h"

namespace db::postgres {
namespace {

constexpr qint64 kTenThousand = 10000;
constexpr qint64 kMicrosecondsPerDay = 86400LL * 1000000;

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
    if (fractionDigits >= 4) {
      if (fractionDigits == 4) roundUp = character >= '5';
      ++fractionDigits;
      continue;
    }
    if (value > (std::numeric_limits<qint64>::max() - 9) / 10) return std::nullopt;
    value = value * 10 + (character - '0');
    if (fractionDigits >= 0) ++fractionDigits;
  }
  if (!anyDigit) return std::nullopt;
  for (int digits = std::max(fractionDigits, 0); digits < 4; ++digits) {
    if (value > std::numeric_limits<qint64>::max() / 10) return std::nullopt;
    value *= 10;
  }
  if (roundUp) ++value;
  return negative ? -value : value;
}

// A timestamp with time zone comes in the session's zone with its offset ("+08", "-03:30") last.
QByteArrayView WithoutZoneOffset(QByteArrayView text) {
  for (qsizetype position = text.size() - 1; position > 10; --position) {
    const char character = text.at(position);
    if (character == '+' || character == '-') return text.first(position);
    if (character == ' ' || character == '.') break;
  }
  return text;
}

// The first day of year 1: the server writes an earlier one with "BC" after it, and reads a year
// 0 in no form, so that a day count before it could not be written back as the value read.
const double kFirstDayOfYearOne = DaysFromCivil(1, 1, 1);

// Whether `text` is in the form the server writes a date alone ("YYYY-MM-DD") or a time of day
// alone ("HH:MM:SS", to the microsecond) in, so that the value read gives that text back. A
// timestamp needs no such check: the row store keeps the text of one that does not (see
// ExactTextCell).
bool InFormOfItsType(QByteArrayView text, Oid serverType) {
  if (serverType == server_type::kDate) return text.size() == 10 && text[4] == '-';
  if (serverType != server_type::kTime) return true;
  const qsizetype point = text.indexOf('.');
  constexpr qsizetype kSecondsLength = 8;  // "HH:MM:SS"
  return text.size() >= 3 && text[2] == ':' &&
         (point < 0 ? text.size() == kSecondsLength
                    : point == kSecondsLength && text.size() - point - 1 <= 6);
}

StoredCell DecodeDateTime(QByteArrayView text, Oid serverType) {
  const QByteArrayView local =
      serverType == server_type::kTimestampTz ? WithoutZoneOffset(text) : text;
  if (!InFormOfItsType(text, serverType)) return StoredCell::Utf8(text);
  const std::optional<double> days = ParseStoredDateTime(local);
  // A year 0 ("0000-02-10") is kept as the text it came in, as a date BC is.
  if (days && *days >= kFirstDayOfYearOne) return StoredCell::Real(*days);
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
  const quint64 magnitude =
      negative ? 0 - static_cast<quint64>(tenThousandths) : static_cast<quint64>(tenThousandths);
  QByteArray text = QByteArray::number(magnitude / kTenThousand) + '.' +
                    QByteArray::number(magnitude % kTenThousand).rightJustified(4, '0');
  return negative ? '-' + text : text;
}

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
      if (value == std::trunc(value)) return QByteArray::number(static_cast<qint64>(value));
      return ShortestText(value);
  }
}

QByteArray IntegerText(qint64 value, const ServerColumn& column) {
  switch (column.type) {
    case ColumnType::BCD:
      return DecimalText(value);
    case ColumnType::Single:
    case ColumnType::Float:
    case ColumnType::DateTime:
      return NumberText(static_cast<double>(value), column);
    default:
      return QByteArray::number(value);
  }
}

// A value kept as text is sent as text; every other as the column's own type.
Oid SentType(const ServerColumn& column) {
  return column.readAsText ? server_type::kText : column.serverType;
}

// A point in time as its day number and microseconds into the day.
DayAndTime DayAndMicrosecondsOf(double days) {
  return SplitDays(days, kMicrosecondsPerDay);
}

// A timestamp as the server writes it with ISO dates, "YYYY-MM-DD HH:MM:SS[.ffffff]"; none for
// any other form (a year of five digits, BC).
std::optional<DayAndTime> ReadServerTimestamp(QByteArrayView text) {
  const std::optional<DateTimeText> parts = ReadDateTimeText(text);
  if (!parts || !parts->hasDate || parts->timeSeparator != ' ' || !parts->hasSeconds ||
      parts->fraction.size() > 6) {
    return std::nullopt;
  }
  qint64 fraction = 0;
  for (const char digit : parts->fraction) fraction = fraction * 10 + (digit - '0');
  for (qsizetype digits = parts->fraction.size(); digits < 6; ++digits) fraction *= 10;
  const qint64 seconds = (parts->hour * 60LL + parts->minute) * 60 + parts->second;
  return DayAndTime{static_cast<qint64>(DaysFromCivil(parts->year, parts->month, parts->day)),
                    seconds * 1000000 + fraction};
}

}  // namespace

void PlaceExactTexts(std::vector<ServerColumn>& columns) {
  int next = static_cast<int>(columns.size());
  for (ServerColumn& column : columns) {
    const bool timestamp = column.serverType == server_type::kTimestamp ||
                           column.serverType == server_type::kTimestampTz;
    column.exactTextColumn = column.type == ColumnType::DateTime && timestamp ? next++ : -1;
  }
}

StoredCell ExactTextCell(QByteArrayView text, const StoredCell& decoded,
                         const ServerColumn& column) {
  // A value kept as text is its own exact text.
  if (decoded.kind != CellValue::Kind::Real) return StoredCell::Null();
  // The offset of a time with time zone is dropped on reading: in the hour a change to winter
  // time repeats, the same local time stands for two moments. The offset alone is kept where the
  // local time comes back exactly.
  const bool withZone = column.serverType == server_type::kTimestampTz;
  const QByteArrayView local = withZone ? WithoutZoneOffset(text) : text;
  const std::optional<DayAndTime> written = ReadServerTimestamp(local);
  if (!written || *written != DayAndMicrosecondsOf(decoded.real)) return StoredCell::Utf8(text);
  // A time with time zone the server sent without an offset has none to keep.
  const QByteArrayView offset = text.sliced(local.size());
  return withZone && !offset.isEmpty() ? StoredCell::Utf8(offset) : StoredCell::Null();
}

ServerRowReader::ServerRowReader(const std::vector<ServerColumn>& columns) : columns_(columns) {
  for (const ServerColumn& column : columns) exactTextCount_ += column.exactTextColumn >= 0;
  exactTexts_.resize(exactTextCount_);
}

RowStore::Storage ServerStorageFor(ColumnType type) {
  return type == ColumnType::WideString || type == ColumnType::Memo ? RowStore::Storage::Text
                                                                    : RowStore::Storage::Number;
}

std::vector<RowStore::Storage> ServerStorage(const std::vector<ServerColumn>& columns) {
  std::vector<RowStore::Storage> storage;
  storage.reserve(columns.size());
  for (const ServerColumn& column : columns) storage.push_back(ServerStorageFor(column.type));
  for (const ServerColumn& column : columns) {
    if (column.exactTextColumn >= 0) storage.push_back(RowStore::Storage::Text);
  }
  return storage;
}

std::vector<Oid> ServerTypes(const std::vector<ServerColumn>& columns) {
  std::vector<Oid> types;
  types.reserve(columns.size());
  for (const ServerColumn& column : columns) types.push_back(column.serverType);
  return types;
}

StoredCell DecodeServerText(QByteArrayView text, const ServerColumn& column) {
  if (ServerStorageFor(column.type) == RowStore::Storage::Text) return StoredCell::Utf8(text);
  return DecodeNumber(text, column);
}

QByteArray FormatServerDateTime(double days, Oid serverType) {
  // Far wider than the server's dates (4713 BC to 5874897), and within what a day count holds.
  constexpr double kFarthestDays = 1e10;
  if (!(std::fabs(days) < kFarthestDays)) {  // NaN fails too
    ThrowDatabaseError(QStringLiteral("The date is beyond the dates the server can store"));
  }
  const DayAndTime parts = DayAndMicrosecondsOf(days);
  const qint64 microseconds = parts.units;
  const qint64 seconds = microseconds / 1000000;
  const QByteArray time = QStringLiteral("%1:%2:%3.%4")
                              .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
                              .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
                              .arg(seconds % 60, 2, 10, QLatin1Char('0'))
                              .arg(microseconds % 1000000, 6, 10, QLatin1Char('0'))
                              .toLatin1();
  if (serverType == server_type::kTime) return time;
  // The server's own forms for years before 1 ("0001-02-10 BC" for 1 BC, which has no year 0)
  // and after 9999, which ISO dates do not write.
  const CivilDate date = CivilFromDays(parts.day);
  const bool beforeYearOne = date.year < 1;
  const QByteArray day =
      QByteArray::number(beforeYearOne ? 1 - date.year : date.year).rightJustified(4, '0') + '-' +
      QByteArray::number(date.month).rightJustified(2, '0') + '-' +
      QByteArray::number(date.day).rightJustified(2, '0');
  const QByteArray era = beforeYearOne ? " BC" : "";
  if (serverType == server_type::kDate) return day + era;
  return day + ' ' + time + era;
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
      return ServerValue::Text(SentType(column), value.text.toUtf8());
  }
  return ServerValue::Null(SentType(column));
}

ServerValue GuardValue(const CellValue& value, const CellValue& exactText,
                       const ServerColumn& column) {
  ServerValue sent = EncodeCellValue(value, column);
  sent.type = column.serverType;
  if (exactText.isNull()) return sent;
  const QByteArray exact = exactText.text.toUtf8();
  // An offset alone follows the local time this program holds (see ExactTextCell).
  const bool offsetAlone = exact.startsWith('+') || exact.startsWith('-');
  sent.text = offsetAlone ? sent.text + exact : exact;
  return sent;
}

ServerValue EncodeVariantValue(const QVariant& value, const ServerColumn& column) {
  const Oid type = SentType(column);
  switch (KindOfVariant(value)) {
    case VariantKind::Null:
      return ServerValue::Null(type);
    case VariantKind::Integer:
      return ServerValue::Text(type, IntegerText(value.toLongLong(), column));
    case VariantKind::Real:
      return ServerValue::Text(type, NumberText(value.toDouble(), column));
    case VariantKind::Date:
      return ServerValue::Text(type, value.toDate().toString(Qt::ISODate).toLatin1());
    case VariantKind::DateTime:
      return ServerValue::Text(
          type, value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toLatin1());
    case VariantKind::Text:
      break;
  }
  const QString text = value.toString();
  // Values go to the server as C strings, which would end the text at the NUL.
  if (text.contains(QChar(u'\0'))) {
    ThrowDatabaseError(QStringLiteral(
        "The text holds the character NUL (code 0), which the server cannot store in text; "
        "remove it and try again"));
  }
  return ServerValue::Text(type, text.toUtf8());
}

}  // namespace db::postgres
