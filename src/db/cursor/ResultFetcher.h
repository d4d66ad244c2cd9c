#pragma once

#include <memory>
#include <vector>

#include "ChangeWriter.h"
#include "db/api/ColumnDescription.h"
#include "db/fetch/FetchedRows.h"

namespace db {

// An engine's side of a client cursor's reading: it runs the cursor's command and fetches its rows
// into a row store, and nothing else (positions, checks and changes to the store are the cursor's).
class ResultFetcher {
 public:
  virtual ~ResultFetcher() = default;

  // Runs the command and fetches its rows: all of them, or, for a result the engine streams,
  // its first rows, the rest arriving on a thread of its own. Throws core::EOleException with
  // the engine's text. The first run describes the columns; later runs store the rows as it did.
  virtual std::unique_ptr<FetchedRows> fetch() = 0;
  // A change must wait until no fetch of this command runs any more (an engine whose fetch would
  // keep a change from being written).
  virtual bool changesWaitForFetch() const { return false; }
  // A change must wait until the fetch has counted its rows (one whose first rows are then made
  // the first of its pages, which a change to them meanwhile would upset).
  virtual bool changesWaitForCount() const { return false; }

  // The column whose integer values ascend with the rows, when the rows are read in its order
  // (the rowid's other name); -1 otherwise.
  virtual int orderingColumn() const { return -1; }

  // Known after the first fetch.
  virtual const std::vector<ColumnDescription>& columns() const = 0;
  // The writer of changes to the table the rows come from, made once after the first fetch; null
  // when the rows cannot be written back. It may use what the fetcher holds, so it must not
  // outlive the fetcher.
  virtual std::unique_ptr<ChangeWriter> makeChangeWriter() = 0;
};

}  // namespace db
