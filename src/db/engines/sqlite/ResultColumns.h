#pragma once

#include <sqlite3.h>

#include <optional>
#include <vector>

#include "TableSchema.h"
#include "db/api/CellValue.h"
#include "db/api/ColumnDescription.h"

namespace db::sqlite {

// The columns of a prepared command as the data layer sees them, and the table they come from.
struct DescribedResult {
  std::vector<ColumnDescription> columns;
  // The table every column comes from; none when a column is an expression or the columns come
  // from several tables. Updatable flags are left for the caller, who knows whether rows can be
  // found again.
  std::optional<TableSchema> sourceTable;
};

// Describes the first `columnCount` result columns: unique names, the type from the declared type
// (AutoInc for the table's INTEGER PRIMARY KEY), size, precision, scale, key, origin table and
// column. A column without a declared type stays Unknown until its values are seen.
DescribedResult DescribeResult(sqlite3_stmt* statement, int columnCount);

// Settles the type of a column without a declared type from the kind of its first non-null value:
// integer is LargeInt, real Float, text Memo; all null stays Unknown.
ColumnType TypeFromValueKind(CellValue::Kind kind);

}  // namespace db::sqlite
