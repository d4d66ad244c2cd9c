#include "NumberText.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>

namespace data {

namespace {

QString localeDecimalPoint() {
  return QLocale().decimalPoint();
}

}  // namespace

std::optional<double> ParseIntegerText(const QString& text) {
  static const QRegularExpression integerPattern(QStringLiteral("^\\s*[+-]?[0-9]+\\s*$"));
  if (!integerPattern.match(text).hasMatch()) return std::nullopt;
  bool ok = false;
  const double value = text.trimmed().toDouble(&ok);
  if (!ok) return std::nullopt;
  return value;
}

std::optional<double> ParseFloatText(const QString& text) {
  QLocale locale;
  locale.setNumberOptions(QLocale::RejectGroupSeparator);
  bool ok = false;
  const double value = locale.toDouble(text.trimmed(), &ok);
  if (!ok || !std::isfinite(value)) return std::nullopt;
  return value;
}

QString GeneralFloatText(double value, int significantDigits) {
  QString text = QString::asprintf("%.*g", significantDigits, value);
  text.replace(QLatin1Char('.'), localeDecimalPoint());
  return text;
}

QString TenThousandthsText(qint64 tenThousandths) {
  const bool negative = tenThousandths < 0;
  // Unsigned so that the most negative count has a magnitude too.
  const quint64 magnitude =
      negative ? quint64(0) - static_cast<quint64>(tenThousandths) : quint64(tenThousandths);
  QString text = QString::number(magnitude / 10000);
  quint64 fraction = magnitude % 10000;
  if (fraction != 0) {
    QString digits = QString::number(fraction).rightJustified(4, QLatin1Char('0'));
    while (digits.endsWith(QLatin1Char('0'))) digits.chop(1);
    text += localeDecimalPoint() + digits;
  }
  return negative ? QLatin1Char('-') + text : text;
}

std::optional<qint64> ToTenThousandths(double value) {
  const double scaled = std::round(value * 10000.0);
  // 2^63 is exactly representable; anything at or beyond it does not fit.
  if (!std::isfinite(scaled) || scaled >= 9223372036854775808.0 || scaled < -9223372036854775808.0)
    return std::nullopt;
  return static_cast<qint64>(scaled);
}

}  // namespace data
