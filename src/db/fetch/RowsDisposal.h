#pragma once

#include <memory>
#include <thread>

#include "FetchedRows.h"

namespace db {

// Lets go of the rows of an earlier read on a thread of its own: giving back the memory of a
// table of millions of rows takes a good part of a second, which the window's thread would
// otherwise spend without painting. One at a time; the last is waited for when this ends.
class RowsDisposal {
 public:
  RowsDisposal() = default;
  ~RowsDisposal();
  RowsDisposal(const RowsDisposal&) = delete;
  RowsDisposal& operator=(const RowsDisposal&) = delete;

  // Takes `rows` and lets go of them soon; here and now when no thread can be had.
  void dispose(std::unique_ptr<FetchedRows> rows);

 private:
  // The thread letting go of the last rows given, if any: started and joined only by the thread
  // that owns this object (the window's), which joins it before starting the next.
  std::thread thread_;
};

}  // namespace db
