#pragma once

#include <QString>

#include "BoundSql.h"
#include "db/CellValue.h"
#include "db/ColumnDescription.h"

namespace db {

// Appends a condition that holds while the column still has the value this program read. Values
// that reading rounded (a currency with more than four places, a double in a single-precision
// column, a date stored without its time or with fractions of a second) are compared with the
// tolerance of that rounding, so that a row nobody else touched is always found again.
void AppendRowGuard(BoundSql& sql, const QString& columnName, ColumnType type,
                    const CellValue& original);

}  // namespace db
