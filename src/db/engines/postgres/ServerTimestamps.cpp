#include "ServerTimestamps.h"

#include <cmath>
#include <optional>

#include "ServerTypes.h"
#include "db/api/DatabaseError.h"
#include "db/values/CivilDays.h"
#include "db/values/DateTimeText.h"
#include "db/values/StoredDateTime.h"

namespace db::postgres {
namespace {

constexpr qint64 kMicrosecondsPerDay = 86400LL * 1000000;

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

StoredCell DecodeServerDateTime(QByteArrayView text, Oid serverType) {
  const QByteArrayView local =
      serverType == server_type::kTimestampTz ? WithoutZoneOffset(text) : text;
  if (!InFormOfItsType(text, serverType)) return StoredCell::Utf8(text);
  const std::optional<double> days = ParseStoredDateTime(local);
  // A year 0 ("0000-02-10") is kept as the text it came in, as a date BC is.
  if (days && *days >= kFirstDayOfYearOne) return StoredCell::Real(*days);
  return StoredCell::Utf8(text);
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

}  // namespace db::postgres
