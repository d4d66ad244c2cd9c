#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <optional>

namespace data {

// Date-times are held as days since 30 December 1899, the time of day as the fraction; a negative
// value counts days back with the fraction still meaning the time of day. They carry no time zone.
// A value that is not a number, or too large for any calendar, gives an invalid date-time.
QDateTime DateTimeFromDays(double days);
double DaysFromDateTime(const QDateTime& dateTime);

// The locale's short date with a four-digit year; when the time of day is not midnight, a blank and
// the long time.
QString DateTimeText(double days, const QLocale& locale = QLocale());
// Accepts the forms DateTimeText writes (and a date alone), and a year typed in the two digits
// of the locale's own short format, placed within 50 years of today.
std::optional<double> ParseDateTimeText(const QString& text, const QLocale& locale = QLocale());

// The locale's long time format without its time zone (stored date-times have none), rewritten
// with pieces Qt can render where the locale's pattern holds letters it cannot.
QString LongTimeFormat(const QLocale& locale);

}  // namespace data
