/*
 * Decides whether a field and a column fit by sorting column types into groups and testing the
 * field's type against its group; it keeps no state.
 */
#include "FieldBinding.h"

namespace data {

namespace {

using db::ColumnType;

bool isTextColumn(ColumnType type) {
  return type == ColumnType::WideString || type == ColumnType::Memo;
}

// Integer columns are left out, so a Float field refuses them.
bool isDecimalOrFloatColumn(ColumnType type) {
  return type == ColumnType::Float || type == ColumnType::Single || type == ColumnType::BCD;
}

// LargeInt is absent because only ftLargeint takes it.
bool isIntegerKindColumn(ColumnType type) {
  return type == ColumnType::SmallInt || type == ColumnType::Integer || type == ColumnType::Word ||
         type == ColumnType::AutoInc;
}

}  // namespace

// Width within a group is ignored: a Smallint field accepts an Integer column, whose values may
// exceed the field's limits.
bool FieldAcceptsColumn(TFieldType fieldType, db::ColumnType columnType) {
  // A column of no declared type holds values of any kind; the field reads each as its own type.
  if (columnType == ColumnType::Unknown) return fieldType != TFieldType::ftUnknown;
  switch (fieldType) {
    case TFieldType::ftWideString:
    case TFieldType::ftMemo:
      return isTextColumn(columnType);
    case TFieldType::ftFloat:
    case TFieldType::ftBCD:
      return isDecimalOrFloatColumn(columnType);
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
    case TFieldType::ftWord:
    case TFieldType::ftAutoInc:
      return isIntegerKindColumn(columnType);
    case TFieldType::ftLargeint:
      return columnType == ColumnType::LargeInt;
    case TFieldType::ftDateTime:
      return columnType == ColumnType::DateTime;
    case TFieldType::ftUnknown:
      return false;
  }
  return false;
}

}  // namespace data
