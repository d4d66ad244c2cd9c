/*
 * Builds the message texts that the data sets and fields put into their exceptions. The functions
 * keep no state and throw nothing themselves; a data set adds its own name in front through
 * prefixed.
 */
#include "DataMessages.h"

#include "NumberText.h"

namespace data {

QString FormatG(double value) {
  return GeneralFloatText(value, 15);
}

QString InvalidIntegerMessage(const QString& text, const QString& fieldName) {
  // Both values go into one arg call, which fills the places in a single pass. With chained calls,
  // a typed text of "%2" would itself be replaced by the field name.
  return QStringLiteral("'%1' is not a valid integer value for field '%2'").arg(text, fieldName);
}

QString OutOfRangeMessage(double value, const QString& fieldName, double minimum, double maximum) {
  // The value and both limits go through FormatG, so they read alike in one message.
  return QStringLiteral("%1 is not a valid value for field '%2'. The allowed range is %3 to %4")
      .arg(FormatG(value), fieldName, FormatG(minimum), FormatG(maximum));
}

QString InvalidFloatMessage(const QString& text, const QString& fieldName) {
  return QStringLiteral("'%1' is not a valid floating point value for field '%2'")
      .arg(text, fieldName);
}

QString InvalidDateTimeMessage(const QString& text) {
  return QStringLiteral("'%1' is not a valid date and time").arg(text);
}

QString FieldNotFoundMessage(const QString& fieldName) {
  return QStringLiteral("Field '%1' not found").arg(fieldName);
}

// TDataSet::bindFields passes the name as the column spells it, then the field's type and the
// column's type.
QString TypeMismatchMessage(const QString& fieldName, const QString& expected,
                            const QString& actual) {
  return QStringLiteral("Type mismatch for field '%1', expecting: %2 actual: %3")
      .arg(fieldName, expected, actual);
}

QString ParameterNotFoundMessage(const QString& parameterName) {
  return QStringLiteral("Parameter '%1' not found").arg(parameterName);
}

// TDataSet::checkActive raises this for calls that need an open data set.
QString ClosedDataSetMessage() {
  return QStringLiteral("Cannot perform this operation on a closed dataset");
}

QString EmptyDataSetMessage() {
  return QStringLiteral("Cannot perform this operation on an empty dataset");
}

QString NotEditingMessage() {
  return QStringLiteral("Dataset not in edit or insert mode");
}

QString ReadOnlyDataSetMessage() {
  return QStringLiteral("Cannot modify a read-only dataset");
}

QString FieldReadOnlyMessage(const QString& fieldName) {
  return QStringLiteral("Field '%1' cannot be modified").arg(fieldName);
}

// Raised by TCustomADODataSet::OpenCursor when no connection is set.
QString MissingConnectionMessage() {
  return QStringLiteral("Missing Connection or ConnectionString");
}

QString FieldWithoutDataSetMessage(const QString& fieldName) {
  return QStringLiteral("Field '%1' has no dataset").arg(fieldName);
}

}  // namespace data
