#include "StoredDateTime.h"

#include <cmath>
#include <cstdint>

namespace db {
namespace {

constexpr std::int64_t kSecondsPerDay = 86400;
constexpr std::int64_t kUnixDayOfEpoch = -25569;  // 30 December 1899 counted from 1 January 1970

// Days since 1 January 1970 of a proleptic Gregorian date (H. Hinnant's algorithm).
std::int64_t UnixDayFromCivil(std::int64_t year, unsigned month, unsigned day) {
  year -= month <= 2;
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const unsigned yearOfEra = static_cast<unsigned>(year - era * 400);
  const unsigned dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + static_cast<std::int64_t>(dayOfEra) - 719468;
}

struct CivilDate {
  std::int64_t year;
  unsigned month;
  unsigned day;
};

CivilDate CivilFromUnixDay(std::int64_t unixDay) {
  unixDay += 719468;
  const std::int64_t era = (unixDay >= 0 ? unixDay : unixDay - 146096) / 146097;
  const unsigned dayOfEra = static_cast<unsigned>(unixDay - era * 146097);
  const unsigned yearOfEra =
      (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const unsigned monthIndex = (5 * dayOfYear + 2) / 153;
  const unsigned day = dayOfYear - (153 * monthIndex + 2) / 5 + 1;
  const unsigned month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
  return {static_cast<std::int64_t>(yearOfEra) + era * 400 + (month <= 2), month, day};
}

// Reads exactly `count` digits at `position`.
bool ReadDigits(QByteArrayView text, qsizetype& position, int count, int& value) {
  if (position + count > text.size()) return false;
  value = 0;
  for (int index = 0; index < count; ++index) {
    const char digit = text[position + index];
    if (digit < '0' || digit > '9') return false;
    value = value * 10 + (digit - '0');
  }
  position += count;
  return true;
}

bool ReadSeparator(QByteArrayView text, qsizetype& position, char separator) {
  if (position >= text.size() || text[position] != separator) return false;
  ++position;
  return true;
}

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

// "HH:MM[:SS[.fff]]" up to the end of the text, as a fraction of a day.
std::optional<double> ParseTimeOfDay(QByteArrayView text, qsizetype position) {
  int hour = 0, minute = 0, second = 0;
  if (!ReadDigits(text, position, 2, hour) || !ReadSeparator(text, position, ':') ||
      !ReadDigits(text, position, 2, minute)) {
    return std::nullopt;
  }
  double fraction = 0;
  if (position < text.size()) {
    if (!ReadSeparator(text, position, ':') || !ReadDigits(text, position, 2, second)) {
      return std::nullopt;
    }
    if (position < text.size() && text[position] == '.') {
      ++position;
      double scale = 0.1;
      const qsizetype digitsStart = position;
      for (; position < text.size() && text[position] >= '0' && text[position] <= '9'; ++position) {
        fraction += (text[position] - '0') * scale;
        scale /= 10;
      }
      if (position == digitsStart) return std::nullopt;
    }
  }
  if (position != text.size() || hour > 23 || minute > 59 || second > 59) return std::nullopt;
  return ((hour * 60 + minute) * 60 + second + fraction) / kSecondsPerDay;
}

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
  const double dayNumber =
      static_cast<double>(UnixDayFromCivil(year, month, day) - kUnixDayOfEpoch);
  const double timeOfDay = static_cast<double>((hour * 60 + minute) * 60 + second) / kSecondsPerDay;
  return dayNumber < 0 ? dayNumber - timeOfDay : dayNumber + timeOfDay;
}

}  // namespace

double DaysFromCivil(int year, int month, int day) {
  return static_cast<double>(UnixDayFromCivil(year, month, day) - kUnixDayOfEpoch);
}

std::optional<double> ParseStoredDateTime(QByteArrayView text) {
  if (const std::optional<double> common = ParseCommonDateTime(text)) return common;
  if (text.size() >= 3 && text[2] == ':') return ParseTimeOfDay(text, 0);
  qsizetype position = 0;
  int year = 0, month = 0, day = 0;
  if (!ReadDigits(text, position, 4, year) || !ReadSeparator(text, position, '-') ||
      !ReadDigits(text, position, 2, month) || !ReadSeparator(text, position, '-') ||
      !ReadDigits(text, position, 2, day)) {
    return std::nullopt;
  }
  if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) return std::nullopt;
  const double dayNumber = DaysFromCivil(year, month, day);
  if (position == text.size()) return dayNumber;
  if (text[position] != ' ' && text[position] != 'T') return std::nullopt;
  const std::optional<double> timeOfDay = ParseTimeOfDay(text, position + 1);
  if (!timeOfDay) return std::nullopt;
  // The time of day counts forward even where the day number is negative.
  return dayNumber < 0 ? dayNumber - *timeOfDay : dayNumber + *timeOfDay;
}

std::optional<QString> FormatStoredDateTime(double days) {
  // Day numbers of the years 0000 to 9999, with a day to spare for rounding up to midnight.
  constexpr double kFirstDay = -693959 - 1;
  constexpr double kLastDay = 2958465 + 1;
  if (!(days >= kFirstDay && days <= kLastDay)) return std::nullopt;  // NaN fails both
  const double wholeDays = std::trunc(days);
  std::int64_t dayNumber = static_cast<std::int64_t>(wholeDays);
  std::int64_t seconds = std::llround(std::fabs(days - wholeDays) * kSecondsPerDay);
  if (seconds >= kSecondsPerDay) {  // rounded up to the next midnight
    seconds -= kSecondsPerDay;
    ++dayNumber;
  }
  const CivilDate date = CivilFromUnixDay(dayNumber + kUnixDayOfEpoch);
  if (date.year < 0 || date.year > 9999) return std::nullopt;
  return QString::asprintf(
      "%04lld-%02u-%02u %02lld:%02lld:%02lld", static_cast<long long>(date.year), date.month,
      date.day, static_cast<long long>(seconds / 3600), static_cast<long long>(seconds / 60 % 60),
      static_cast<long long>(seconds % 60));
}

}  // namespace db
