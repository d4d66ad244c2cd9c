#pragma once

#include <QString>

namespace data {

enum class TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert };

enum class TFieldType {
  ftUnknown,
  ftSmallint,
  ftInteger,
  ftLargeint,
  ftWord,
  ftAutoInc,
  ftBCD,
  ftFloat,
  ftDateTime,
  ftWideString,
  ftMemo,
};

// "Integer", "WideString", ... as the type-mismatch message names them.
QString FieldTypeName(TFieldType type);

enum class TAlignment { taLeftJustify, taRightJustify, taCenter };

}  // namespace data
