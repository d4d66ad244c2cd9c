/*
 * Turns a column type into the name that messages show.
 */
#include "ColumnDescription.h"

namespace db {

QString ColumnTypeName(ColumnType type) {
  switch (type) {
    case ColumnType::Unknown:
      return QStringLiteral("Unknown");
    case ColumnType::SmallInt:
      return QStringLiteral("SmallInt");
    case ColumnType::Integer:
      return QStringLiteral("Integer");
    case ColumnType::LargeInt:
      return QStringLiteral("LargeInt");
    case ColumnType::Word:
      return QStringLiteral("Word");
    case ColumnType::AutoInc:
      return QStringLiteral("AutoInc");
    case ColumnType::BCD:
      return QStringLiteral("BCD");
    case ColumnType::Single:
      // Shares its name with the double-precision type, so a name does not always lead back to one
      // type.
      return QStringLiteral("Float");
    case ColumnType::Float:
      return QStringLiteral("Float");
    case ColumnType::DateTime:
      return QStringLiteral("DateTime");
    case ColumnType::WideString:
      return QStringLiteral("WideString");
    case ColumnType::Memo:
      return QStringLiteral("Memo");
  }
  // Reached only by a value outside the enumerators; without a default label, compilers can warn
  // when a new type has no case.
  return QStringLiteral("Unknown");
}

}  // namespace db
