#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

namespace data {

// Number texts as the fields show and accept them, in the user's locale (QLocale()).

// The digits number text is read with: ASCII 0 to 9 only, not other scripts' or fullwidth digits.
bool IsNumberDigit(QChar character);

// Optional sign and decimal digits only, blanks around allowed; the value as a double so that any
// length of digits can be checked against a field's range.
std::optional<double> ParseIntegerText(const QString& text);
// A number with the locale's decimal separator and an optional exponent; no group separators.
std::optional<double> ParseFloatText(const QString& text);

// General format with at most `significantDigits` digits, the locale's decimal separator, no
// thousands separator.
QString GeneralFloatText(double value, int significantDigits);
// A count of ten-thousandths in general format: no trailing zeros after the point ("32.38", "5").
QString TenThousandthsText(qint64 tenThousandths);

// The nearest count of ten-thousandths; nullopt when it does not fit 64 bits.
std::optional<qint64> ToTenThousandths(double value);

// A decimal text read exactly, without passing through binary floating point, so that every
// digit up to the fourth place after the point survives.
struct DecimalText {
  bool isNumber = false;                 // the text is a number at all
  double nearest = 0;                    // the nearest double, for messages
  std::optional<qint64> tenThousandths;  // rounded half away from zero; empty beyond 64 bits
};
// Number text in the user's locale, as ParseFloatText accepts it.
DecimalText ParseDecimalText(const QString& text);
// Number text as a database stores it: '.' for the point, 'e' or 'E' for the exponent.
DecimalText ParseStoredDecimalText(QStringView text);

}  // namespace data
