#pragma once

#include <vector>

#include "db/api/Cursor.h"
#include "db/store/RowStore.h"

namespace db {

// An engine's writer of one row change to the table a result's rows come from. The cursor has
// checked the row and the columns; the writer sends the change and, once the database has taken
// it, applies it to the store. When the database refuses it, the store is unchanged and
// core::EOleException carries the database's text.
class ChangeWriter {
 public:
  virtual ~ChangeWriter() = default;

  virtual void update(RowStore& store, int position, const std::vector<ColumnValue>& changed) = 0;
  virtual void insert(RowStore& store, int position, const std::vector<ColumnValue>& values) = 0;
  virtual void remove(RowStore& store, int position) = 0;
};

}  // namespace db
