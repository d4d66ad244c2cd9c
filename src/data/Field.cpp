/*
 * Connects callers to the values a data set holds: the field keeps its settings and binding, but
 * reads values through storedValue() and writes them through store(). On the way, protected
 * virtual converters turn a stored value into text or a public value and back, and subclasses
 * override them for their type. Nulls are settled before a converter is called, so converters need
 * no null case. AsInteger() and AsFloat() build on Value(), and their setters on SetValue(), so a
 * subclass's conversions and limits apply there too.
 */
#include "Field.h"

#include <cmath>
#include <limits>

#include "DataMessages.h"
#include "DataSet.h"
#include "DatabaseError.h"
#include "DateTimeText.h"
#include "NumberText.h"

namespace data {

namespace {

// A number read as an int, rounded to the nearest; beyond int's range it fails with the range
// message rather than standing for another number.
int toInt(double value, const QString& fieldName) {
  constexpr double minimum = std::numeric_limits<int>::min();
  constexpr double maximum = std::numeric_limits<int>::max();
  // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
  const double rounded = std::round(value);
  // The limits are tested after rounding, so 2147483647.4 passes and 2147483647.5 is refused. The
  // negated form also refuses NaN, for which both comparisons are false.
  if (!(rounded >= minimum && rounded <= maximum))
    throw EDatabaseError(OutOfRangeMessage(value, fieldName, minimum, maximum));
  return static_cast<int>(rounded);
}

}  // namespace

TField::TField(core::TComponent* owner) : core::TComponent(owner) {}

TField::~TField() {
  // The subclass part is already destroyed here, so virtual calls made on the field from
  // RemoveField() reach TField's own versions.
  if (dataSet_) dataSet_->RemoveField(this);
}

const core::PropertyTable& TField::Properties() {
  // Built once, on the first call, and chained to the base class's table.
  static const core::PropertyTable table = [] {
    core::PropertyTable properties(&core::TComponent::Properties());
    properties
        .value<TField>("FieldName",
                       [](TField& field, const core::PropertyValue& value) {
                         field.SetFieldName(value.toString());
                       })
        .value<TField>("ReadOnly",
                       [](TField& field, const core::PropertyValue& value) {
                         field.SetReadOnly(value.toBool());
                       })
        .value<TField>(
            "Size",
            [](TField& field, const core::PropertyValue& value) { field.SetSize(value.toInt()); })
        .value<TField>("Visible",
                       [](TField& field, const core::PropertyValue& value) {
                         field.SetVisible(value.toBool());
                       })
        .value<TField>("DisplayLabel",
                       [](TField& field, const core::PropertyValue& value) {
                         field.SetDisplayLabel(value.toString());
                       })
        .value<TField>("DisplayWidth",
                       [](TField& field, const core::PropertyValue& value) {
                         field.SetDisplayWidth(value.toInt());
                       })
        .value<TField>("Required", [](TField& field, const core::PropertyValue& value) {
          field.SetRequired(value.toBool());
        });
    return properties;
  }();
  return table;
}

void TField::SetParentComponent(core::TComponent* parent) {
  // A parent that is not a TDataSet casts to null, which detaches the field from the data set it
  // had.
  SetDataSet(dynamic_cast<TDataSet*>(parent));
}

void TField::SetDataSet(TDataSet* dataSet) {
  if (dataSet == dataSet_) return;
  // The old data set is told while dataSet_ still points to it; the new pointer is in place before
  // AddField() runs.
  if (dataSet_) dataSet_->RemoveField(this);
  dataSet_ = dataSet;
  if (dataSet_) {
    dataSet_->AddField(this);
    FreeNotification(dataSet_);
  }
}

void TField::Notification(core::TComponent* gone) {
  // Only the pointer is dropped, with no RemoveField() on an object that is going away. From then
  // on the field reads as null and store() throws.
  if (gone == dataSet_) dataSet_ = nullptr;
}

QString TField::DisplayLabel() const {
  return displayLabel_.isEmpty() ? fieldName_ : displayLabel_;
}

int TField::DisplayWidth() const {
  // Negative widths count as unset, like 0.
  return displayWidth_ > 0 ? displayWidth_ : defaultDisplayWidth();
}

bool TField::CanModify() const {
  return columnIndex_ >= 0 && !readOnly_ && dataSet_ && dataSet_->CanModify();
}

bool TField::IsNull() const {
  return storedValue().isNull();
}

bool TField::Modified() const {
  return dataSet_ && dataSet_->fieldModified(*this);
}

QString TField::DisplayText() const {
  const QVariant value = storedValue();
  return value.isNull() ? QString() : displayTextOf(value);
}

QString TField::DisplayTextAt(int displayRow) const {
  if (!dataSet_) return {};
  const QVariant value = dataSet_->fieldValueAt(*this, displayRow);
  return value.isNull() ? QString() : displayTextOf(value);
}

QString TField::Text() const {
  const QVariant value = storedValue();
  return value.isNull() ? QString() : editTextOf(value);
}

void TField::SetText(const QString& text) {
  // Text of spaces alone is not empty, so it still reaches the converter.
  store(text.isEmpty() ? QVariant() : valueFromText(text));
}

int TField::AsInteger() const {
  const QVariant value = Value();
  if (value.isNull()) return 0;
  if (value.typeId() == QMetaType::QString) {
    // Text that is not a whole number, such as "12.5", fails with the integer message;
    // "2147483648" parses and is then refused by toInt() with the range message.
    const std::optional<double> number = ParseIntegerText(value.toString());
    if (!number) throw EDatabaseError(InvalidIntegerMessage(value.toString(), DisplayName()));
    return toInt(*number, DisplayName());
  }
  // The time of day is cut off before toInt() can round it: 45000.75 days gives 45000, not 45001.
  if (value.typeId() == QMetaType::QDateTime)
    return toInt(std::trunc(DaysFromDateTime(value.toDateTime())), DisplayName());
  return toInt(value.toDouble(), DisplayName());
}

void TField::SetAsInteger(int value) {
  SetValue(QVariant(value));
}

double TField::AsFloat() const {
  const QVariant value = Value();
  if (value.isNull()) return 0;
  if (value.typeId() == QMetaType::QString) {
    // Text is read by the current locale's rules, so the decimal separator it must use depends on
    // the locale.
    const std::optional<double> number = ParseFloatText(value.toString());
    if (!number) throw EDatabaseError(InvalidFloatMessage(value.toString(), DisplayName()));
    return *number;
  }
  if (value.typeId() == QMetaType::QDateTime) return DaysFromDateTime(value.toDateTime());
  return value.toDouble();
}

void TField::SetAsFloat(double value) {
  SetValue(QVariant(value));
}

QString TField::AsString() const {
  // This is the edit text, which a subclass may make different from DisplayText().
  return Text();
}

void TField::SetAsString(const QString& value) {
  SetText(value);
}

QVariant TField::Value() const {
  const QVariant value = storedValue();
  return value.isNull() ? QVariant() : publicValueOf(value);
}

void TField::SetValue(const QVariant& value) {
  store(value.isNull() ? QVariant() : valueFromPublic(value));
}

void TField::Clear() {
  store(QVariant());
}

bool TField::IsValidChar(QChar character) const {
  return character.isPrint();
}

QString TField::displayTextOf(const QVariant& value) const {
  return value.toString();
}

QVariant TField::valueFromText(const QString& text) const {
  return text;
}

QVariant TField::valueFromPublic(const QVariant& value) const {
  return value.toString();
}

QVariant TField::valueFromCell(const db::CellValue& cell, db::ColumnType columnType) const {
  switch (cell.kind) {
    case db::CellValue::Kind::Null:
      return {};
    case db::CellValue::Kind::Integer:
      return QString::number(cell.integer);
    case db::CellValue::Kind::Real:
      // Fifteen significant digits hide binary rounding noise: 0.30000000000000004 becomes "0.3".
      // The decimal separator is a point in any locale.
      return QString::number(cell.real, 'g', 15);
    case db::CellValue::Kind::Text:
      return cell.text.toString();
  }
  // Reached only by a kind outside the enumerators, which then reads as null.
  return {};
}

QVariant TField::columnValueOf(const QVariant& value, db::ColumnType columnType) const {
  return value;
}

QVariant TField::storedValue() const {
  // Without a data set, reading yields null, so AsInteger() gives 0, whereas store() throws.
  return dataSet_ ? dataSet_->fieldValue(*this) : QVariant();
}

void TField::store(const QVariant& value) {
  if (!dataSet_) throw EDatabaseError(FieldWithoutDataSetMessage(fieldName_));
  dataSet_->setFieldValue(*this, value);
}

}  // namespace data
