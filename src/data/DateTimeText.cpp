#include "DateTimeText.h"

#include <QRegularExpression>
#include <cmath>

#include "ShortDateFormat.h"

namespace data {

namespace {

constexpr qint64 millisecondsPerDay = 86400000;

QDate baseDate() {
  return QDate(1899, 12, 30);
}

// Letters that QTime::toString understands; 'p' and 'P' only as part of "AP"/"ap".
bool isTimePatternLetter(QChar letter, QChar previous) {
  if (QStringLiteral("hHmszaAt").contains(letter)) return true;
  return (letter == QLatin1Char('p') || letter == QLatin1Char('P')) &&
         (previous == QLatin1Char('a') || previous == QLatin1Char('A'));
}

// Calls `visit(character, quoted)` for each character of a Qt format, quotes excluded.
template <typename Visit>
void forEachFormatCharacter(const QString& format, Visit visit) {
  bool quoted = false;
  for (QChar character : format) {
    if (character == QLatin1Char('\'')) {
      quoted = !quoted;
      visit(character, true);
      continue;
    }
    visit(character, quoted);
  }
}

QString withoutTimeZone(const QString& format) {
  QString result;
  forEachFormatCharacter(format, [&](QChar character, bool quoted) {
    if (quoted || character != QLatin1Char('t')) result += character;
  });
  static const QRegularExpression emptyBrackets(QStringLiteral("\\[\\s*\\]|\\(\\s*\\)"));
  result.remove(emptyBrackets);
  return result.simplified();
}

bool hasUnrenderableLetters(const QString& format) {
  bool unrenderable = false;
  QChar previous;
  forEachFormatCharacter(format, [&](QChar character, bool quoted) {
    const bool asciiLetter = character.unicode() < 128 && character.isLetter();
    if (!quoted && asciiLetter && !isTimePatternLetter(character, previous)) unrenderable = true;
    previous = character;
  });
  return unrenderable;
}

// CLDR's day-period letters 'B'/'b' stand where the locale puts its AM/PM text.
QString withDayPeriodAsAmPm(const QString& format) {
  QString result;
  const int length = static_cast<int>(format.size());
  int index = 0;
  forEachFormatCharacter(format, [&](QChar character, bool quoted) {
    const bool dayPeriod =
        !quoted && (character == QLatin1Char('B') || character == QLatin1Char('b'));
    const QChar next = index + 1 < length ? format.at(index + 1) : QChar();
    ++index;
    if (!dayPeriod) {
      result += character;
      return;
    }
    if (result.endsWith(QStringLiteral("AP"))) return;  // "BBBB": one AM/PM text
    result += QStringLiteral("AP");
    if (next.isLetter() && next != QLatin1Char('B') && next != QLatin1Char('b'))
      result += QLatin1Char(' ');
  });
  return result;
}

// The text as a date in `dateFormat`, with or without a time of day.
std::optional<QDateTime> parseDateTime(const QString& text, const QString& dateFormat,
                                       const QLocale& locale) {
  for (const QString& timeFormat :
       {LongTimeFormat(locale), withoutTimeZone(locale.timeFormat(QLocale::ShortFormat))}) {
    const QDateTime dateTime = locale.toDateTime(text, dateFormat + QLatin1Char(' ') + timeFormat);
    if (dateTime.isValid()) return dateTime;
  }
  const QDate date = locale.toDate(text, dateFormat);
  if (date.isValid()) return QDateTime(date, QTime(0, 0));
  return std::nullopt;
}

}  // namespace

QDateTime DateTimeFromDays(double days) {
  // Beyond 2^53 days a double holds no exact day and no time of day; no calendar reaches it.
  constexpr double kLargestDays = 9007199254740992.0;
  if (!(std::fabs(days) < kLargestDays)) return QDateTime();  // NaN fails too
  const double whole = std::trunc(days);
  qint64 milliseconds = std::llround(std::fabs(days - whole) * millisecondsPerDay);
  QDate date = baseDate().addDays(static_cast<qint64>(whole));
  if (milliseconds >= millisecondsPerDay) {
    date = date.addDays(1);
    milliseconds -= millisecondsPerDay;
  }
  return QDateTime(date, QTime::fromMSecsSinceStartOfDay(static_cast<int>(milliseconds)));
}

double DaysFromDateTime(const QDateTime& dateTime) {
  const double days = static_cast<double>(baseDate().daysTo(dateTime.date()));
  const double fraction =
      static_cast<double>(dateTime.time().msecsSinceStartOfDay()) / millisecondsPerDay;
  return days >= 0 ? days + fraction : days - fraction;
}

QString DateTimeText(double days, const QLocale& locale) {
  const QDateTime dateTime = DateTimeFromDays(days);
  QString text = locale.toString(dateTime.date(), FourDigitYearDateFormat(locale));
  if (dateTime.time().msecsSinceStartOfDay() != 0)
    text += QLatin1Char(' ') + locale.toString(dateTime.time(), LongTimeFormat(locale));
  return text;
}

std::optional<double> ParseDateTimeText(const QString& text, const QLocale& locale) {
  const QString trimmed = text.trimmed();
  const QString fourDigitYears = FourDigitYearDateFormat(locale);
  if (const std::optional<QDateTime> dateTime = parseDateTime(trimmed, fourDigitYears, locale))
    return DaysFromDateTime(*dateTime);
  // A year typed in two digits, as the locale's own short format writes it.
  const QString ownFormat = locale.dateFormat(QLocale::ShortFormat);
  if (ownFormat == fourDigitYears) return std::nullopt;
  std::optional<QDateTime> dateTime = parseDateTime(trimmed, ownFormat, locale);
  if (!dateTime) return std::nullopt;
  dateTime->setDate(WithYearNear(dateTime->date(), QDate::currentDate().year()));
  return DaysFromDateTime(*dateTime);
}

QString LongTimeFormat(const QLocale& locale) {
  const QString format = withoutTimeZone(locale.timeFormat(QLocale::LongFormat));
  if (!hasUnrenderableLetters(format)) return format;
  const QString rewritten = withDayPeriodAsAmPm(format);
  if (!hasUnrenderableLetters(rewritten)) return rewritten;
  // Nothing of the pattern can be trusted: the locale's AM/PM text and the hour, minutes, seconds.
  return format.contains(QLatin1Char('H')) ? QStringLiteral("H:mm:ss")
                                           : QStringLiteral("AP h:mm:ss");
}

}  // namespace data
