#pragma once

#include <sqlite3.h>

#include <QVariant>
#include <vector>

#include "db/api/CellValue.h"
#include "db/api/ColumnDescription.h"
#include "db/api/Connection.h"

namespace db::sqlite {

// Binds a value a caller hands over as a QVariant (see db::ColumnValue) for a column of `type` as
// the database stores it: BCD as an INTEGER when whole and a REAL otherwise, DateTime as
// "YYYY-MM-DD HH:MM:SS", Single as the double nearest the single-precision value.
void BindVariantValue(sqlite3_stmt* statement, int index, ColumnType type, const QVariant& value);

// Binds the parameters of a command to its "?" markers, in order.
void BindCommandParameters(sqlite3_stmt* statement,
                           const std::vector<CommandParameter>& parameters);

}  // namespace db::sqlite
