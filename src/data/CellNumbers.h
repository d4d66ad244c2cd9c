#pragma once

#include <QVariant>
#include <optional>

#include "db/api/CellValue.h"
#include "db/api/ColumnDescription.h"

namespace data {

// The number a fetched cell holds, whatever the column: a BCD column's integers are counts of
// ten-thousandths; a text that is not a number gives nullopt.
std::optional<double> NumberOfCell(const db::CellValue& cell, db::ColumnType columnType);

// A BCD cell's exact count of ten-thousandths, or the nearest one for any other number.
std::optional<qint64> TenThousandthsOfCell(const db::CellValue& cell, db::ColumnType columnType);

// A number in the representation a column of `columnType` takes (see db::ColumnValue).
QVariant ColumnNumber(double value, db::ColumnType columnType);

}  // namespace data
