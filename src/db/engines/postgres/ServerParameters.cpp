/*
 * Turns a command's parameters into the values sent for its markers. Integer kinds become decimal
 * text here, while the rest are passed to EncodeVariantValue with a column that tells it the kind
 * and the server type.
 */
#include "ServerParameters.h"

#include "ServerTypes.h"
#include "ServerValues.h"

namespace db::postgres {
namespace {

ServerValue ParameterValue(const CommandParameter& parameter) {
  const QVariant& value = parameter.value;
  ServerColumn column;
  switch (parameter.type) {
    case CommandParameter::Type::Integer:
      // Null is tested before the conversion, because toInt() of a null variant gives 0 and the
      // server would get a number instead of a null.
      if (value.isNull()) return ServerValue::Null(server_type::kInt4);
      return ServerValue::Text(server_type::kInt4, QByteArray::number(value.toInt()));
    case CommandParameter::Type::LargeInt:
      if (value.isNull()) return ServerValue::Null(server_type::kInt8);
      return ServerValue::Text(server_type::kInt8, QByteArray::number(value.toLongLong()));
    case CommandParameter::Type::Float:
      column = {ColumnType::Float, server_type::kFloat8, false, false};
      break;
    case CommandParameter::Type::DateTime:
      column = {ColumnType::DateTime, server_type::kTimestamp, false, false};
      break;
    case CommandParameter::Type::Text:
    case CommandParameter::Type::Unknown:
      column = {ColumnType::Unknown, 0, false, false};
      break;
  }
  return EncodeVariantValue(value, column);
}

}  // namespace

std::vector<ServerValue> ServerParameters(const std::vector<CommandParameter>& parameters,
                                          int markerCount) {
  std::vector<ServerValue> values;
  // The markers set the count: with three markers and two parameters the third value is an untyped
  // null, and with one marker the second parameter is ignored.
  for (int index = 0; index < markerCount; ++index) {
    values.push_back(index < static_cast<int>(parameters.size()) ? ParameterValue(parameters[index])
                                                                 : ServerValue::Null(0));
  }
  return values;
}

}  // namespace db::postgres
