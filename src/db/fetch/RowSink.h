#pragma once

#include <QtGlobal>
#include <functional>
#include <stdexcept>
#include <vector>

#include "db/store/RowStore.h"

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

  // A snapshot read in pages instead (see RowStore): once its rows are counted, the empty store
  // that stands for `rows` rows in pages of `pageRows`, and the first value of each page in the
  // column the rows ascend by (or none), so that a row is found by that value before it has come.
  virtual void beginPages(RowStore store, int rows, int pageRows, std::vector<qint64> firstKeys) {
    throw std::logic_error("this sink takes rows in order");
  }
  // The first keys of the pages, when beginPages() could not give them yet.
  virtual void setFirstKeys(std::vector<qint64> firstKeys) {}
  // The page to read next, the ones the reader waits for or looks at first; -1 once every page is
  // taken. Safe from several threads at once, as placePage is.
  virtual int nextPage() { return -1; }
  // Puts a page read in its place. Throws FetchStopped once the reader no longer wants the rows.
  virtual void placePage(int page, RowStore rows) {
    throw std::logic_error("this sink takes rows in order");
  }
};

}  // namespace db
