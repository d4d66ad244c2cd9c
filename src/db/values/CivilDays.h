#pragma once

#include <cstdint>

namespace db {

// Day numbers count days since 30 December 1899 in the proleptic Gregorian calendar, the time of
// day as the fraction. Before that day the whole value is negative while the time of day still
// counts forward: -1.25 is 29 December 1899, 06:00. Both engines read and write dates on this
// scale, so its arithmetic lives here once.

// A calendar date; year 0 is 1 BC, -1 is 2 BC.
struct CivilDate {
  std::int64_t year = 0;
  unsigned month = 1;
  unsigned day = 1;
};

// The day number of a calendar date.
double DaysFromCivil(int year, int month, int day);
// The calendar date of a whole day number.
CivilDate CivilFromDays(std::int64_t dayNumber);

int DaysInMonth(int year, int month);

// A day number and a fraction of a day after its midnight, as one value on the scale.
double WithTimeOfDay(double dayNumber, double timeOfDay);

// A value on the scale as its whole day and the time into that day counted in `unitsPerDay`
// units, rounded to the nearest unit; a time that rounds up to midnight is the next day's start.
struct DayAndTime {
  std::int64_t day = 0;
  std::int64_t units = 0;
  bool operator==(const DayAndTime&) const = default;
};
DayAndTime SplitDays(double days, std::int64_t unitsPerDay);

}  // namespace db
