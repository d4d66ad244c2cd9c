/*
 * Supplies wording for messages: a fixed name for a field type, and a component's name put before
 * a text.
 */
#include "FieldTypes.h"

#include "DatabaseError.h"

namespace data {

QString FieldTypeName(TFieldType type) {
  switch (type) {
    case TFieldType::ftUnknown:
      return QStringLiteral("Unknown");
    case TFieldType::ftSmallint:
      return QStringLiteral("SmallInt");
    case TFieldType::ftInteger:
      return QStringLiteral("Integer");
    case TFieldType::ftLargeint:
      return QStringLiteral("LargeInt");
    case TFieldType::ftWord:
      return QStringLiteral("Word");
    case TFieldType::ftAutoInc:
      return QStringLiteral("AutoInc");
    case TFieldType::ftBCD:
      return QStringLiteral("BCD");
    case TFieldType::ftFloat:
      return QStringLiteral("Float");
    case TFieldType::ftDateTime:
      return QStringLiteral("DateTime");
    case TFieldType::ftWideString:
      return QStringLiteral("WideString");
    case TFieldType::ftMemo:
      return QStringLiteral("Memo");
  }
  // Reached only by a value outside the enumerators, such as one cast from an integer.
  return QStringLiteral("Unknown");
}

// "Query1" and "No record" give "Query1: No record"; an unnamed component adds no stray colon.
QString PrefixedMessage(const QString& componentName, const QString& message) {
  if (componentName.isEmpty()) return message;
  return componentName + QStringLiteral(": ") + message;
}

}  // namespace data
