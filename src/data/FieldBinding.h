#pragma once

#include "FieldTypes.h"
#include "db/api/ColumnDescription.h"

namespace data {

// Whether a persistent field of `fieldType` may be bound to a result column of `columnType`:
// text fields take any text column, Float and BCD fields any Float, Currency or BCD column, and
// otherwise the two must share a base type (the integer kinds; the date and time kinds). Sizes,
// precisions and scales are not compared.
bool FieldAcceptsColumn(TFieldType fieldType, db::ColumnType columnType);

}  // namespace data
