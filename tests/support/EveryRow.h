#pragma once

#include <QString>
#include <limits>
#include <memory>

#include "db/api/Connection.h"

// A table's cursor once every row is in: a large table's rows otherwise go on arriving in the
// background after the open. A failure of that fetch is thrown.
inline std::unique_ptr<db::Cursor> OpenEveryRow(db::Connection& connection, const QString& table) {
  std::unique_ptr<db::Cursor> cursor = connection.openTable(table);
  cursor->waitForEveryRow();
  cursor->throwFetchFailure();
  return cursor;
}

// Refreshes a cursor and waits until every row is in again.
inline void RefreshEveryRow(db::Cursor& cursor) {
  cursor.refresh();
  cursor.waitForEveryRow();
  cursor.throwFetchFailure();
}
