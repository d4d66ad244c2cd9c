/*
 * Keeps decimals as whole counts of ten-thousandths, so 12.5 is held as 125000. Text, assigned
 * numbers and fetched cells are turned into that count on the way in; public reads divide it by
 * 10000 again. A fetched number too large for the count stays a double or its stored text, so
 * displayTextOf and publicValueOf look at the value's type first. A typed or assigned number
 * outside the range raises EDatabaseError instead.
 */
#include "BCDField.h"

#include <QLocale>

#include "CellNumbers.h"
#include "DataMessages.h"
#include "DatabaseError.h"
#include "NumberText.h"

namespace data {

namespace {

// The limits of a 64-bit count of ten-thousandths.
constexpr double smallestValue = -922337203685477.5808;
constexpr double largestValue = 922337203685477.5807;

}  // namespace

TBCDField::TBCDField(core::TComponent* owner) : TField(owner) {
  setDataType(TFieldType::ftBCD);
  SetSize(4);
}

const core::PropertyTable& TBCDField::Properties() {
  static const core::PropertyTable table = [] {
    core::PropertyTable properties(&TField::Properties());
    properties.value<TBCDField>("Precision",
                                [](TBCDField& field, const core::PropertyValue& value) {
                                  field.SetPrecision(value.toInt());
                                });
    return properties;
  }();
  return table;
}

// Each character is judged by itself, wherever it stands; the text as a whole is judged by
// valueFromText.
bool TBCDField::IsValidChar(QChar character) const {
  return IsNumberDigit(character) || character == QLatin1Char('+') ||
         character == QLatin1Char('-') || QLocale().decimalPoint() == QString(character);
}

int TBCDField::defaultDisplayWidth() const {
  // A declared precision of 18 gives a width of 19; an undeclared one gives 10.
  return precision_ > 0 ? precision_ + 1 : 10;
}

QString TBCDField::displayTextOf(const QVariant& value) const {
  if (value.typeId() == QMetaType::Double) return GeneralFloatText(value.toDouble(), 15);
  // Stored text has a point whatever the locale, so only the separator is exchanged and every
  // digit stays.
  if (value.typeId() == QMetaType::QString) {
    QString digits = value.toString();
    return digits.replace(QLatin1Char('.'), QLocale().decimalPoint());
  }
  return TenThousandthsText(value.toLongLong());
}

QVariant TBCDField::valueFromText(const QString& text) const {
  const DecimalText decimal = ParseDecimalText(text);
  if (!decimal.isNumber) throw EDatabaseError(InvalidFloatMessage(text, DisplayName()));
  // A text can be a number and still not fit the count; its nearest double then serves only for
  // the message.
  if (!decimal.tenThousandths) {
    throw EDatabaseError(
        OutOfRangeMessage(decimal.nearest, DisplayName(), smallestValue, largestValue));
  }
  return *decimal.tenThousandths;
}

QVariant TBCDField::valueFromPublic(const QVariant& value) const {
  // Strings take the digit-by-digit path, as a double could not carry all the digits the count can
  // hold.
  if (value.typeId() == QMetaType::QString) return valueFromText(value.toString());
  bool ok = false;
  const double number = value.toDouble(&ok);
  if (!ok) throw EDatabaseError(InvalidFloatMessage(value.toString(), DisplayName()));
  return checkedValue(number);
}

QVariant TBCDField::publicValueOf(const QVariant& value) const {
  if (value.typeId() == QMetaType::Double) return value;
  if (value.typeId() == QMetaType::QString) return ParseStoredDecimalText(value.toString()).nearest;
  return static_cast<double>(value.toLongLong()) / 10000.0;
}

QVariant TBCDField::valueFromCell(const db::CellValue& cell, db::ColumnType columnType) const {
  if (const std::optional<qint64> tenThousandths = TenThousandthsOfCell(cell, columnType))
    return *tenThousandths;
  // A number beyond the decimal's range is shown as it is stored, not as empty: a stored text of
  // it with its every digit, not the nearest double's fifteen.
  if (cell.kind == db::CellValue::Kind::Text && ParseStoredDecimalText(cell.text).isNumber)
    return cell.text.trimmed().toString();
  // Reached when no count could be made: a real such as 1e20 is kept as a double, and a null cell
  // gives an empty value.
  const std::optional<double> number = NumberOfCell(cell, columnType);
  return number ? QVariant(*number) : QVariant();
}

QVariant TBCDField::columnValueOf(const QVariant& value, db::ColumnType columnType) const {
  // A BCD column takes the count itself, 125000 for 12.5; other columns get 12.5 in the form
  // ColumnNumber chooses.
  if (columnType == db::ColumnType::BCD) return value.toLongLong();
  return ColumnNumber(static_cast<double>(value.toLongLong()) / 10000.0, columnType);
}

QVariant TBCDField::checkedValue(double value) const {
  const std::optional<qint64> tenThousandths = ToTenThousandths(value);
  if (!tenThousandths)
    throw EDatabaseError(OutOfRangeMessage(value, DisplayName(), smallestValue, largestValue));
  return *tenThousandths;
}

}  // namespace data
