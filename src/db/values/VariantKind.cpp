/*
 * Sorts a QVariant by its stored type id alone, never converting the value, so numeric text stays
 * Text.
 */
#include "VariantKind.h"

namespace db {

VariantKind KindOfVariant(const QVariant& value) {
  // True for an empty variant; in Qt 6 one holding a null QString is not null and goes on to Text.
  if (value.isNull()) return VariantKind::Null;
  switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
      return VariantKind::Integer;
    case QMetaType::Double:
    case QMetaType::Float:
      return VariantKind::Real;
    case QMetaType::QDate:
      return VariantKind::Date;
    case QMetaType::QDateTime:
      return VariantKind::DateTime;
    default:
      return VariantKind::Text;
  }
}

}  // namespace db
