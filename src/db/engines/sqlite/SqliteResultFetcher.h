#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "SqliteHandles.h"
#include "WriteTarget.h"
#include "db/api/Connection.h"
#include "db/cursor/ResultFetcher.h"

namespace db::sqlite {

// Runs a command on an SQLite database and fetches its rows into a RowStore (see RowFetcher.h),
// releasing the statement at once; changes go straight to the table the rows come from. A
// streamed command's rows are fetched on a thread of their own, on a read-only connection of
// their own to the same file; changes then wait for that fetch, whose read would keep them from
// being written to a file in rollback-journal mode.
class SqliteResultFetcher : public ResultFetcher {
 public:
  struct Command {
    QString text;
    std::vector<CommandParameter> parameters;
    // Set when the text selects the rowid last, under this name, to find rows again; the column
    // is held but not shown.
    QString hiddenRowidName;
    // The rows are fetched in the background after the first ones (a whole table, which may be
    // large).
    bool streamed = false;
    // Set when the text reads the columns of this table it chose (or all of them, `*`): the first
    // fetch describes the columns as they are then, and every later read names them one by one,
    // so that a column another program adds, drops or moves meanwhile never puts a value under
    // another heading.
    QString wholeTable;
    // Set for a whole table read as one snapshot in pages by rowid ranges (see PagedTableRead.h):
    // a name that reaches its rowid, and the column that is the rowid under another name, if any.
    QString pagedByRowid;
    QString rowidAlias;
  };

  SqliteResultFetcher(SharedDatabase database, bool readOnly, Command command);

  std::unique_ptr<FetchedRows> fetch() override;
  bool changesWaitForFetch() const override { return command_.streamed; }
  int orderingColumn() const override { return rowidColumn_; }
  const std::vector<ColumnDescription>& columns() const override { return columns_; }
  std::unique_ptr<ChangeWriter> makeChangeWriter() override;

 private:
  void describe(sqlite3_stmt* statement, bool readsThroughView);
  QString selectByDescribedNames(sqlite3_stmt* described) const;
  RowStore fetchFrom(sqlite3_stmt* statement) const;
  std::unique_ptr<FetchedRows> fetchStreamed() const;
  void settleTypesFromValues(const RowStore& store);

  SharedDatabase database_;
  QString path_;   // the file, for the connection of a streamed fetch
  bool readOnly_;  // the file cannot be written
  Command command_;
  bool described_ = false;  // the first fetch has described the columns
  std::vector<ColumnDescription> columns_;
  std::vector<ColumnType> storeTypes_;  // decoding of each store column, the hidden rowid included
  std::optional<WriteTarget> target_;   // present when rows can be written back
  int rowidColumn_ = -1;  // the column that is the rowid of a table read in pages; -1 if none
};

}  // namespace db::sqlite
