/*
 * Adapts the locale's short date format to four-digit years and places two-digit years in a
 * century.
 */
#include "ShortDateFormat.h"

namespace data {

QString FourDigitYearDateFormat(const QLocale& locale) {
  const QString format = locale.dateFormat(QLocale::ShortFormat);
  QString result;
  bool quoted = false;
  for (qsizetype index = 0; index < format.size();) {
    const QChar character = format.at(index);
    // A doubled quote toggles twice, leaving the state as it was.
    if (character == QLatin1Char('\'')) quoted = !quoted;
    if (quoted || character != QLatin1Char('y')) {
      result += character;
      ++index;
      continue;
    }
    qsizetype run = 0;
    while (index + run < format.size() && format.at(index + run) == QLatin1Char('y')) ++run;
    // "dd/MM/yy" becomes "dd/MM/yyyy".
    result += run < 4 ? QStringLiteral("yyyy") : format.mid(index, run);
    index += run;
  }
  return result;
}

QDate WithYearNear(const QDate& date, int currentYear) {
  const int twoDigits = date.year() % 100;
  int year = currentYear - currentYear % 100 + twoDigits;
  // In 2024, 80 first gives 2080, past 2073, so 1980.
  if (year > currentYear + 49) year -= 100;
  // In 2060, 05 first gives 2005, before 2010, so 2105.
  if (year < currentYear - 50) year += 100;
  return QDate(year, date.month(), date.day());
}

}  // namespace data
