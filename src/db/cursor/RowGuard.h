#pragma once

#include <vector>

#include "db/api/CellValue.h"
#include "db/store/RowStore.h"

namespace db {

// How every engine guards a change against someone else's: inside the write transaction the row
// is read again by its key and decoded exactly as the fetched rows were, and the change goes ahead
// only when each guarded column decodes to the value this program holds. The same stored value
// always decodes the same way, so an untouched row is always found, whatever it holds (a rounded
// currency, text that is not UTF-8, a date kept as a number); a value someone else changed
// decodes to something else and refuses the change.

// The columns a change is guarded by: the key first, then each of `changedColumns` not in it.
std::vector<int> GuardedColumns(const std::vector<int>& identityColumns,
                                const std::vector<int>& changedColumns);

// True when both are the same kind with the same value: integers equal, reals of the same bits,
// texts of the same UTF-16 units.
bool SameCellValue(const CellValue& held, const CellValue& fresh);

// True when row `freshRow` of `fresh` holds, in every one of `columns`, what row `heldRow` of
// `held` holds. Both stores have the same columns.
bool RowStillHolds(const RowStore& held, int heldRow, const RowStore& fresh, int freshRow,
                   const std::vector<int>& columns);

}  // namespace db
