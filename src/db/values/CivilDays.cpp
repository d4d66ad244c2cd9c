/*
 * Converts between calendar dates and day numbers by way of days since 1 January 1970, and joins
 * or splits a day and its time. Both calendar conversions count years from March in eras of 400
 * years, which puts the leap day at the end of a year. The time helpers treat the fraction as a
 * distance from the whole day, whatever the sign.
 */
#include "CivilDays.h"

#include <cmath>

namespace db {
namespace {

constexpr std::int64_t kUnixDayOfEpoch = -25569;  // 30 December 1899 counted from 1 January 1970

// Days since 1 January 1970 of a proleptic Gregorian date (H. Hinnant's algorithm).
std::int64_t UnixDayFromCivil(std::int64_t year, unsigned month, unsigned day) {
  // January and February belong to the year before: 1 January 1970 becomes year 1969, era 4, year
  // 369 of the era, day 306, which adds up to day 0.
  year -= month <= 2;
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const unsigned yearOfEra = static_cast<unsigned>(year - era * 400);
  const unsigned dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + static_cast<std::int64_t>(dayOfEra) - 719468;
}

CivilDate CivilFromUnixDay(std::int64_t unixDay) {
  unixDay += 719468;
  // Division truncates toward zero, so a negative day is shifted first to round the era down.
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

}  // namespace

double DaysFromCivil(int year, int month, int day) {
  return static_cast<double>(
      UnixDayFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) -
      kUnixDayOfEpoch);
}

CivilDate CivilFromDays(std::int64_t dayNumber) {
  return CivilFromUnixDay(dayNumber + kUnixDayOfEpoch);
}

// The month must be 1 to 12, as it indexes the table. 1900 has 28 days in February, 2000 has 29.
int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

double WithTimeOfDay(double dayNumber, double timeOfDay) {
  return dayNumber < 0 ? dayNumber - timeOfDay : dayNumber + timeOfDay;
}

DayAndTime SplitDays(double days, std::int64_t unitsPerDay) {
  const double wholeDays = std::trunc(days);
  DayAndTime parts{static_cast<std::int64_t>(wholeDays),
                   std::llround(std::fabs(days - wholeDays) * static_cast<double>(unitsPerDay))};
  // With 86400 units, 1.999999 rounds to 86400 and becomes day 2, unit 0. Adding one is right for
  // negative days too: -1.999999 becomes day 0.
  if (parts.units >= unitsPerDay) {
    parts.units -= unitsPerDay;
    ++parts.day;
  }
  return parts;
}

}  // namespace db
