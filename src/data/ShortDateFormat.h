#pragma once

#include <QDate>
#include <QLocale>
#include <QString>

namespace data {

// The locale's short date format with its year widened to four digits. A two-digit year cannot
// tell 1850, 1950 and 2050 apart, and a date given back as text would lose its century.
QString FourDigitYearDateFormat(const QLocale& locale);

// A date whose year was typed in two digits, moved into the century that puts it between 50 years
// before and 49 years after `currentYear`.
QDate WithYearNear(const QDate& date, int currentYear);

}  // namespace data
