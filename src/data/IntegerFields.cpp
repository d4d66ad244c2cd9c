/*
 * Implements the integer kinds in one base class; the others only pass it a type and limits.
 * Limits are enforced when a value is assigned and when it is handed out by Value(), but not when
 * a cell is fetched or shown. So a stored value may be a qint64 outside the limits, or a double,
 * and the converters that read it must allow for both.
 */
#include "IntegerFields.h"

#include <cmath>
#include <limits>

#include "CellNumbers.h"
#include "DataMessages.h"
#include "DatabaseError.h"
#include "NumberText.h"

namespace data {

namespace {

constexpr qint64 int32Minimum = std::numeric_limits<qint32>::min();
constexpr qint64 int32Maximum = std::numeric_limits<qint32>::max();

}  // namespace

TIntegerField::TIntegerField(core::TComponent* owner)
    : TIntegerField(owner, TFieldType::ftInteger, int32Minimum, int32Maximum) {}

TIntegerField::TIntegerField(core::TComponent* owner, TFieldType type, qint64 minimum,
                             qint64 maximum)
    : TField(owner), minimum_(minimum), maximum_(maximum) {
  setDataType(type);
}

bool TIntegerField::IsValidChar(QChar character) const {
  return IsNumberDigit(character) || character == QLatin1Char('+') || character == QLatin1Char('-');
}

QString TIntegerField::displayTextOf(const QVariant& value) const {
  // A fetched 2.5 is held as a double and shown with its fraction, not as a whole number.
  if (value.typeId() == QMetaType::Double) return GeneralFloatText(value.toDouble(), 15);
  return QString::number(value.toLongLong());
}

QVariant TIntegerField::valueFromText(const QString& text) const {
  const std::optional<double> number = ParseIntegerText(text);
  if (!number) throw EDatabaseError(InvalidIntegerMessage(text, DisplayName()));
  return checkedValue(*number);
}

QVariant TIntegerField::valueFromPublic(const QVariant& value) const {
  if (value.typeId() == QMetaType::QString) return valueFromText(value.toString());
  bool ok = false;
  const double number = value.toDouble(&ok);
  if (!ok) throw EDatabaseError(InvalidIntegerMessage(value.toString(), DisplayName()));
  // A number is rounded where text is not: 2.5 is stored as 3, but the text "2.5" is refused.
  return checkedValue(std::round(number));
}

QVariant TIntegerField::publicValueOf(const QVariant& value) const {
  // The qint64 overload of checkedValue() compares without going through double. The cast to int
  // loses nothing, as the limits of the kinds defined here all lie within 32 bits.
  if (value.typeId() != QMetaType::Double)
    return static_cast<int>(checkedValue(value.toLongLong()));
  const double number = value.toDouble();
  // The rounded number is tested but the stored one is reported: in a Word field 65535.4 gives
  // 65535, while 65535.5 is refused and named as it stands.
  if (!withinLimits(std::round(number))) refuse(number);
  return static_cast<int>(std::round(number));
}

QVariant TIntegerField::valueFromCell(const db::CellValue& cell, db::ColumnType columnType) const {
  // Taking the integer directly keeps it exact; as a double it could lose its last digits beyond
  // 2^53.
  if (cell.kind == db::CellValue::Kind::Integer && columnType != db::ColumnType::BCD)
    return cell.integer;
  const std::optional<double> number = NumberOfCell(cell, columnType);
  if (!number) return {};
  return storedNumber(*number);
}

QVariant TIntegerField::columnValueOf(const QVariant& value, db::ColumnType columnType) const {
  return ColumnNumber(static_cast<double>(value.toLongLong()), columnType);
}

QVariant TIntegerField::checkedValue(double value) const {
  if (!withinLimits(value)) refuse(value);
  // The limits must be tested first, since casting a double beyond qint64's range is undefined.
  // Both callers pass whole numbers, so no fraction is lost.
  return static_cast<qint64>(value);
}

qint64 TIntegerField::checkedValue(qint64 value) const {
  if (value < minimum_ || value > maximum_) refuse(static_cast<double>(value));
  return value;
}

bool TIntegerField::withinLimits(double value) const {
  // Written so that NaN is not within them.
  return value >= static_cast<double>(minimum_) && value <= static_cast<double>(maximum_);
}

void TIntegerField::refuse(double value) const {
  throw EDatabaseError(OutOfRangeMessage(value, DisplayName(), static_cast<double>(minimum_),
                                         static_cast<double>(maximum_)));
}

QVariant TIntegerField::storedNumber(double number) {
  // Beyond 2^63, or with a fraction, the number stays the double the file holds.
  if (std::trunc(number) == number && std::fabs(number) < 9223372036854775808.0)
    return static_cast<qint64>(number);
  return number;
}

TSmallintField::TSmallintField(core::TComponent* owner)
    : TIntegerField(owner, TFieldType::ftSmallint, std::numeric_limits<qint16>::min(),
                    std::numeric_limits<qint16>::max()) {}

// The lower limit of 0 makes the shared checks refuse -1.
TWordField::TWordField(core::TComponent* owner)
    : TIntegerField(owner, TFieldType::ftWord, 0, std::numeric_limits<quint16>::max()) {}

// The limits equal TIntegerField's; only the type differs.
TAutoIncField::TAutoIncField(core::TComponent* owner)
    : TIntegerField(owner, TFieldType::ftAutoInc, int32Minimum, int32Maximum) {}

}  // namespace data
