#pragma once

#include <QVariant>

namespace db {

// The kinds of value a caller may hand over as a QVariant (see db::ColumnValue), as both engines
// bind them: each engine decides only how it sends each kind.
enum class VariantKind {
  Null,
  Integer,   // bool and every integer type, read with toLongLong()
  Real,      // double and float, read with toDouble()
  Date,      // QDate
  DateTime,  // QDateTime
  Text,      // anything else, read with toString()
};

VariantKind KindOfVariant(const QVariant& value);

}  // namespace db
