#include "StoredDateTime.h"

#include <cstdint>

#include "DateTimeText.h"

namespace db {
namespace {

constexpr std::int64_t kSecondsPerDay = 86400;

bool IsDigit(char character) {
  return character >= '0' && character <= '9';
}

// The number of `count` digits at `position`, which the caller has checked are digits.
int DigitsAt(QByteArrayView text, qsizetype position, int count) {
  int value = 0;
  for (int index = 0; index < count; ++index) value = value * 10 + (text[position + index] - '0');
  return value;
}

// "YYYY-MM-DD HH:MM:SS", the shape nearly every stored date comes in, read at fixed places; none
// for anything else, which the general reader then takes.
std::optional<double> ParseCommonDateTime(QByteArrayView text) {
  static constexpr char kShape[] = "0000-00-00 00:00:00";
  if (text.size() != qsizetype{sizeof kShape - 1}) return std::nullopt;
  for (qsizetype position = 0; position < text.size(); ++position) {
    const bool digit = kShape[position] == '0';
    if (digit ? !IsDigit(text[position]) : text[position] != kShape[position]) return std::nullopt;
  }
  const int year = DigitsAt(text, 0, 4), month = DigitsAt(text, 5, 2), day = DigitsAt(text, 8, 2);
  const int hour = DigitsAt(text, 11, 2), minute = DigitsAt(text, 14, 2);
  const int second = DigitsAt(text, 17, 2);
  if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour > 23 ||
      minute > 59 || second > 59) {
    return std::nullopt;
  }
  const double timeOfDay = static_cast<double>((hour * 60 + minute) * 60 + second) / kSecondsPerDay;
  return WithTimeOfDay(DaysFromCivil(year, month, day), timeOfDay);
}

double TimeOfDay(const DateTimeText& parts) {
  double fraction = 0;
  double scale = 0.1;
  for (const char digit : parts.fraction) {
    fraction += (digit - '0') * scale;
    scale /= 10;
  }
  return ((parts.hour * 60 + parts.minute) * 60 + parts.second + fraction) / kSecondsPerDay;
}

}  // namespace

std::optional<double> ParseStoredDateTime(QByteArrayView text) {
  if (const std::optional<double> common = ParseCommonDateTime(text)) return common;
  const std::optional<DateTimeText> parts = ReadDateTimeText(text);
  if (!parts) return std::nullopt;
  if (!parts->hasDate) return TimeOfDay(*parts);
  const double dayNumber = DaysFromCivil(parts->year, parts->month, parts->day);
  return parts->hasTime ? WithTimeOfDay(dayNumber, TimeOfDay(*parts)) : dayNumber;
}

std::optional<QString> FormatStoredDateTime(double days) {
  // Day numbers of the years 0000 to 9999, with a day to spare for rounding up to midnight.
  constexpr double kFirstDay = -693959 - 1;
  constexpr double kLastDay = 2958465 + 1;
  if (!(days >= kFirstDay && days <= kLastDay)) return std::nullopt;  // NaN fails both
  const DayAndTime parts = SplitDays(days, kSecondsPerDay);
  const CivilDate date = CivilFromDays(parts.day);
  if (date.year < 0 || date.year > 9999) return std::nullopt;
  const std::int64_t seconds = parts.units;
  return QString::asprintf(
      "%04lld-%02u-%02u %02lld:%02lld:%02lld", static_cast<long long>(date.year), date.month,
      date.day, static_cast<long long>(seconds / 3600), static_cast<long long>(seconds / 60 % 60),
      static_cast<long long>(seconds % 60));
}

}  // namespace db
