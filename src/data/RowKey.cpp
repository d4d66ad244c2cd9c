/*
 * Remembers a row by its key values and finds it again in a cursor whose rows may have been read
 * anew. The constructor copies the key cells; findIn tries the cursor's own lookup when the key is
 * a single integer, and otherwise compares row by row through matches.
 */
#include "RowKey.h"

namespace data {

RowKey::RowKey(const db::Cursor& cursor, int row) {
  const std::vector<db::ColumnDescription>& columns = cursor.columns();
  for (int column = 0; column < static_cast<int>(columns.size()); ++column) {
    if (!columns[column].key) continue;
    const db::CellValue cell = cursor.value(row, column);
    cells_.push_back({column, cell.kind, cell.integer, cell.real, cell.text.toString()});
  }
}

int RowKey::findIn(const db::Cursor& cursor, int firstRow) const {
  // With no key cells matches would accept the first row it was given.
  if (cells_.empty()) return -1;
  if (cells_.size() == 1 && cells_.front().kind == db::CellValue::Kind::Integer) {
    // Found by its key, wherever it is: not yet, until the keys come, which the rows' arrival
    // tells.
    const int place = cursor.placeOfKey(cells_.front().column, cells_.front().integer);
    if (place == db::Cursor::kPlaceNotYetKnown) return -1;
    // A place found this way is returned even when it lies before firstRow; kPlaceNotKnown falls
    // through to the scan.
    if (place != db::Cursor::kPlaceNotKnown) return place;
  }
  const int rows = cursor.rowCount();
  for (int row = firstRow; row < rows; ++row) {
    if (matches(cursor, row)) return row;
  }
  return -1;
}

bool RowKey::matches(const db::Cursor& cursor, int row) const {
  for (const KeyCell& key : cells_) {
    const db::CellValue cell = cursor.value(row, key.column);
    // No conversion between kinds: an integer 5 does not match a real 5.0.
    if (cell.kind != key.kind) return false;
    switch (cell.kind) {
      case db::CellValue::Kind::Null:
        // Two nulls count as equal here, unlike in SQL.
        break;
      case db::CellValue::Kind::Integer:
        if (cell.integer != key.integer) return false;
        break;
      case db::CellValue::Kind::Real:
        if (cell.real != key.real) return false;
        break;
      case db::CellValue::Kind::Text:
        if (cell.text != key.text) return false;
        break;
    }
  }
  return true;
}

}  // namespace data
