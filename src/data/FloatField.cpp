/*
 * Implements the converters of a field that stores doubles. Edit text and public values both pass
 * checkedValue() before they are stored, while fetched cells are taken without that check.
 */
#include "FloatField.h"

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <limits>

#include "CellNumbers.h"
#include "DataMessages.h"
#include "DatabaseError.h"
#include "NumberText.h"

namespace data {

TFloatField::TFloatField(core::TComponent* owner) : TField(owner) {
  setDataType(TFieldType::ftFloat);
}

const core::PropertyTable& TFloatField::Properties() {
  static const core::PropertyTable table = [] {
    core::PropertyTable properties(&TField::Properties());
    properties.value<TFloatField>("Precision",
                                  [](TFloatField& field, const core::PropertyValue& value) {
                                    field.SetPrecision(value.toInt());
                                  });
    return properties;
  }();
  return table;
}

// Judges one character at a time, so "--" can be typed; ParseFloatText() decides on the whole
// text.
bool TFloatField::IsValidChar(QChar character) const {
  return IsNumberDigit(character) || QStringLiteral("+-Ee").contains(character) ||
         QLocale().decimalPoint() == QString(character);
}

QString TFloatField::displayTextOf(const QVariant& value) const {
  // Zero or a negative precision means 15, 6 stays 6, and 20 is cut to 15.
  const int digits = precision_ > 0 ? std::min(precision_, 15) : 15;
  return GeneralFloatText(value.toDouble(), digits);
}

QVariant TFloatField::valueFromText(const QString& text) const {
  const std::optional<double> number = ParseFloatText(text);
  if (!number) throw EDatabaseError(InvalidFloatMessage(text, DisplayName()));
  return checkedValue(*number);
}

QVariant TFloatField::valueFromPublic(const QVariant& value) const {
  // Strings take the edit text path, which follows the locale; QVariant's own conversion would
  // not.
  if (value.typeId() == QMetaType::QString) return valueFromText(value.toString());
  bool ok = false;
  const double number = value.toDouble(&ok);
  if (!ok) throw EDatabaseError(InvalidFloatMessage(value.toString(), DisplayName()));
  return checkedValue(number);
}

QVariant TFloatField::checkedValue(double value) const {
  // A single-precision column would hold a value beyond its range as infinity.
  constexpr double largestSingle = std::numeric_limits<float>::max();
  // The negated comparison refuses NaN as well. For a Single column 1e39 fails, as the largest
  // float is about 3.4e38; other column types, and an unbound field, skip the test.
  if (boundColumnType() == db::ColumnType::Single && !(std::fabs(value) <= largestSingle))
    throw EDatabaseError(OutOfRangeMessage(value, DisplayName(), -largestSingle, largestSingle));
  return value;
}

QVariant TFloatField::valueFromCell(const db::CellValue& cell, db::ColumnType columnType) const {
  const std::optional<double> number = NumberOfCell(cell, columnType);
  // A cell that yields no number reads as null instead of failing.
  return number ? QVariant(*number) : QVariant();
}

QVariant TFloatField::columnValueOf(const QVariant& value, db::ColumnType columnType) const {
  return ColumnNumber(value.toDouble(), columnType);
}

}  // namespace data
