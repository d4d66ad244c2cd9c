#pragma once

#include <QByteArrayView>
#include <QString>
#include <optional>

namespace db {

// Dates are stored as ISO-8601 text and held in memory as days since 30 December 1899, the time
// of day as the fraction. Before that day the whole value is negative while the time of day still
// counts forward: -1.25 is 29 December 1899, 06:00.

// "YYYY-MM-DD", "YYYY-MM-DD HH:MM", "YYYY-MM-DD HH:MM:SS" with optional fractional seconds ("T"
// may stand for the blank), or a time of day alone ("HH:MM[:SS]", on day 0). Nothing else: other
// text gives no value. Hand-written because a whole table of dates is decoded at every open.
std::optional<double> ParseStoredDateTime(QByteArrayView text);

// "YYYY-MM-DD HH:MM:SS", rounded to the nearest second; nothing for a value that is not a number
// or whose year has no four digits, since the text form could not be read back.
std::optional<QString> FormatStoredDateTime(double days);

// The day number of a calendar date, on the same scale.
double DaysFromCivil(int year, int month, int day);

}  // namespace db
