#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

namespace data {

// Number texts as the fields show and accept them, in the user's locale (QLocale()).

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

}  // namespace data
