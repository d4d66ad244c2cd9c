#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "ServerResultColumns.h"
#include "ServerSession.h"
#include "ServerStatement.h"
#include "WholeTableSelect.h"
#include "db/cursor/ResultFetcher.h"

namespace db::postgres {

// Runs a command on a PostgreSQL server and streams its rows one at a time (libpq's single-row
// mode) straight into a RowStore, so that no second copy of the result is ever held; the first
// result describes the columns. A whole table is copied instead, on a connection of its own and
// a thread of its own, so that the session stays free for changes and other commands while the
// rows arrive. Changes go to the table the rows come from.
class ServerResultFetcher : public ResultFetcher {
 public:
  // How the rows are read: a command's one at a time; a plain select of a whole table, which
  // takes no parameters, with COPY (see CopiedRows.h).
  enum class Reading { RowByRow, WholeTableCopy };

  // `text` has its "?" markers numbered, with one of `parameters` for each.
  ServerResultFetcher(SharedSession session, QString text, std::vector<ServerValue> parameters,
                      Reading reading = Reading::RowByRow);

  // A whole table read in pages by ranges of its key (see PagedServerRead.h).
  ServerResultFetcher(SharedSession session, WholeTableRead read);

  std::unique_ptr<FetchedRows> fetch() override;
  int orderingColumn() const override { return keyColumn_; }
  bool changesWaitForCount() const override { return paged_.has_value(); }
  const std::vector<ColumnDescription>& columns() const override { return columns_; }
  std::unique_ptr<ChangeWriter> makeChangeWriter() override;

 private:
  // Runs the command and reads every row. The first time, `shape` receives the first result,
  // which describes the columns, and the rows are stored as it says; later (no `shape`), as they
  // were then.
  RowStore fetchRows(ResultHandle* shape);
  RowStore fetchFrom(PGconn* server, ResultHandle* shape);
  std::unique_ptr<FetchedRows> copyInBackground();
  void describe(const PGresult* shape);

  SharedSession session_;
  QString text_;                         // with numbered markers
  std::vector<ServerValue> parameters_;  // one per marker
  Reading reading_;
  bool described_ = false;  // the first fetch has described the columns
  std::vector<ColumnDescription> columns_;
  std::vector<ServerColumn> storeColumns_;
  std::optional<ServerWriteTarget> target_;  // present when rows can be written back
  std::optional<WholeTableRead> paged_;      // present for a table read in pages
  int keyColumn_ = -1;  // the column a table read in pages is read in the order of
};

}  // namespace db::postgres
