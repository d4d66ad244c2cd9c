/*
 * Decides whether a row read again still equals the held one: GuardedColumns lists the columns,
 * and RowStillHolds compares their cells through SameCellValue, stopping at the first difference.
 */
#include "RowGuard.h"

#include <algorithm>
#include <bit>

namespace db {

std::vector<int> GuardedColumns(const std::vector<int>& identityColumns,
                                const std::vector<int>& changedColumns) {
  std::vector<int> columns = identityColumns;
  for (int column : changedColumns) {
    // Key {0} with changes {2, 0, 2} gives {0, 2}, so no changed column is compared twice.
    if (std::find(columns.begin(), columns.end(), column) == columns.end()) {
      columns.push_back(column);
    }
  }
  return columns;
}

bool SameCellValue(const CellValue& held, const CellValue& fresh) {
  if (held.kind != fresh.kind) return false;
  switch (held.kind) {
    case CellValue::Kind::Null:
      return true;
    case CellValue::Kind::Integer:
      return held.integer == fresh.integer;
    case CellValue::Kind::Real:
      // Bits, not ==: a change from 0 to -0 is a change, and no tolerance hides a real one.
      return std::bit_cast<quint64>(held.real) == std::bit_cast<quint64>(fresh.real);
    case CellValue::Kind::Text:
      // The sizes are compared first because this form of std::equal would read past the end of a
      // shorter fresh text.
      return held.text.size() == fresh.text.size() &&
             std::equal(held.text.begin(), held.text.end(), fresh.text.begin());
  }
  return false;
}

bool RowStillHolds(const RowStore& held, int heldRow, const RowStore& fresh, int freshRow,
                   const std::vector<int>& columns) {
  // An empty column list yields true.
  return std::all_of(columns.begin(), columns.end(), [&](int column) {
    return SameCellValue(held.value(heldRow, column), fresh.value(freshRow, column));
  });
}

}  // namespace db
