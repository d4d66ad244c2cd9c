#pragma once

#include <QString>

namespace data {

// The texts of the data layer's messages, word for word. Numbers in them take the general format
// with up to 15 significant digits, so that a 32-bit limit or a ten-digit value reads exactly.
QString FormatG(double value);
QString InvalidIntegerMessage(const QString& text, const QString& fieldName);
QString OutOfRangeMessage(double value, const QString& fieldName, double minimum, double maximum);
QString InvalidFloatMessage(const QString& text, const QString& fieldName);
QString InvalidDateTimeMessage(const QString& text);
QString FieldNotFoundMessage(const QString& fieldName);
QString TypeMismatchMessage(const QString& fieldName, const QString& expected,
                            const QString& actual);
QString ParameterNotFoundMessage(const QString& parameterName);
QString ClosedDataSetMessage();
QString EmptyDataSetMessage();
QString NotEditingMessage();
QString ReadOnlyDataSetMessage();
QString FieldReadOnlyMessage(const QString& fieldName);
QString MissingConnectionMessage();
QString FieldWithoutDataSetMessage(const QString& fieldName);

}  // namespace data
