#pragma once

#include <functional>

#include "RowStore.h"

namespace db {

// Where a fetch puts the rows it reads: straight into a store, or into one that the window's
// thread reads while the rows are still arriving (FetchedRows), under its lock.
class RowSink {
 public:
  virtual ~RowSink() = default;

  // Once the result is described: the empty store its rows go into. Called once, before append.
  virtual void begin(RowStore store) = 0;
  // Appends rows by running `append` on the store. Throws FetchStopped, appending nothing, once
  // the reader no longer wants the rows.
  virtual void append(const std::function<void(RowStore&)>& append) = 0;
};

}  // namespace db
