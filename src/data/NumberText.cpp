#include "NumberText.h"

#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace data {

namespace {

QString localeDecimalPoint() {
  return QLocale().decimalPoint();
}

constexpr quint64 largestMagnitude = quint64(1) << 63;  // of the most negative count

// A decimal number as its digits and a power of ten: value = digits x 10^exponent.
struct DecimalDigits {
  bool negative = false;
  QString digits;  // without leading zeros; empty for zero
  qint64 exponent = 0;
};

// Reads an optionally signed run of digits; the value saturates far beyond any useful exponent.
std::optional<qint64> readExponent(QStringView text, qsizetype& position) {
  bool negative = false;
  if (position < text.size() && (text[position] == u'+' || text[position] == u'-'))
    negative = text[position++] == u'-';
  const qsizetype start = position;
  qint64 value = 0;
  for (; position < text.size() && IsNumberDigit(text[position]); ++position)
    value = std::min<qint64>(value * 10 + text[position].digitValue(), 1'000'000'000);
  if (position == start) return std::nullopt;
  return negative ? -value : value;
}

// Sign, digits with one optional point, and an optional exponent: "-12.5", ".5", "1e-3".
std::optional<DecimalDigits> splitDecimal(QStringView text) {
  DecimalDigits number;
  qsizetype position = 0;
  if (position < text.size() && (text[position] == u'+' || text[position] == u'-'))
    number.negative = text[position++] == u'-';
  bool anyDigit = false;
  bool afterPoint = false;
  qint64 fractionDigits = 0;
  for (; position < text.size(); ++position) {
    const QChar character = text[position];
    if (IsNumberDigit(character)) {
      anyDigit = true;
      if (!number.digits.isEmpty() || character != u'0') number.digits += character;
      if (afterPoint) ++fractionDigits;
    } else if (character == u'.' && !afterPoint) {
      afterPoint = true;
    } else {
      break;
    }
  }
  if (!anyDigit) return std::nullopt;
  qint64 exponent = 0;
  if (position < text.size() && (text[position] == u'e' || text[position] == u'E')) {
    const std::optional<qint64> written = readExponent(text, ++position);
    if (!written) return std::nullopt;
    exponent = *written;
  }
  if (position != text.size()) return std::nullopt;
  number.exponent = exponent - fractionDigits;
  return number;
}

// Digits as an unsigned magnitude; nullopt beyond 2^63.
std::optional<quint64> magnitudeOf(QStringView digits) {
  quint64 magnitude = 0;
  for (QChar digit : digits) {
    const auto value = static_cast<quint64>(digit.digitValue());
    if (magnitude > (largestMagnitude - value) / 10) return std::nullopt;
    magnitude = magnitude * 10 + value;
  }
  return magnitude;
}

// The number x 10^4, rounded half away from zero; nullopt when it leaves 64 bits.
std::optional<qint64> tenThousandthsOf(const DecimalDigits& number) {
  const qint64 shift = number.exponent + 4;
  QString whole = number.digits;
  bool roundUp = false;
  if (shift >= 0) {
    if (whole.isEmpty()) return 0;
    if (whole.size() + shift > 19) return std::nullopt;  // 2^63 has 19 digits
    whole += QString(static_cast<qsizetype>(shift), QLatin1Char('0'));
  } else {
    const qint64 kept = whole.size() + shift;
    if (kept < 0) return 0;
    roundUp = kept < whole.size() && whole[kept].digitValue() >= 5;
    whole.truncate(kept);
  }
  std::optional<quint64> magnitude = magnitudeOf(whole);
  if (!magnitude) return std::nullopt;
  if (roundUp) ++*magnitude;
  if (*magnitude > (number.negative ? largestMagnitude : largestMagnitude - 1)) return std::nullopt;
  // Unsigned negation, so that the most negative count has a value too.
  return number.negative ? static_cast<qint64>(quint64(0) - *magnitude)
                         : static_cast<qint64>(*magnitude);
}

}  // namespace

bool IsNumberDigit(QChar character) {
  return character >= QLatin1Char('0') && character <= QLatin1Char('9');
}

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

DecimalText ParseDecimalText(const QString& text) {
  const std::optional<double> number = ParseFloatText(text);
  if (!number) return {};
  const QLocale locale;
  QString plain = text.trimmed();
  plain.replace(locale.negativeSign(), QStringLiteral("-"));
  plain.replace(locale.positiveSign(), QStringLiteral("+"));
  plain.replace(locale.exponential(), QStringLiteral("e"), Qt::CaseInsensitive);
  plain.replace(locale.decimalPoint(), QStringLiteral("."));
  const std::optional<DecimalDigits> digits = splitDecimal(plain);
  // A form of the locale that the plain reading does not know still has its nearest value.
  return {true, *number, digits ? tenThousandthsOf(*digits) : ToTenThousandths(*number)};
}

DecimalText ParseStoredDecimalText(QStringView text) {
  const std::optional<DecimalDigits> digits = splitDecimal(text.trimmed());
  if (!digits) return {};
  return {true, text.trimmed().toDouble(), tenThousandthsOf(*digits)};
}

std::optional<qint64> ToTenThousandths(double value) {
  const double scaled = std::round(value * 10000.0);
  // 2^63 is exactly representable; anything at or beyond it does not fit.
  if (!std::isfinite(scaled) || scaled >= 9223372036854775808.0 || scaled < -9223372036854775808.0)
    return std::nullopt;
  return static_cast<qint64>(scaled);
}

}  // namespace data
