#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "SqliteHandles.h"
#include "WriteTarget.h"
#include "db/Connection.h"
#include "db/ResultFetcher.h"

namespace db {

// Runs a command on an SQLite database and fetches every row into a RowStore (see RowFetcher.h),
// releasing the statement at once; changes go straight to the table the rows come from.
class SqliteResultFetcher : public ResultFetcher {
 public:
  struct Command {
    QString text;
    std::vector<CommandParameter> parameters;
    // Set when the text selects the rowid last, under this name, to find rows again; the column
    // is held but not shown.
    QString hiddenRowidName;
  };

  SqliteResultFetcher(SharedDatabase database, bool readOnly, Command command);

  RowStore fetch() override;
  const std::vector<ColumnDescription>& columns() const override { return columns_; }
  std::unique_ptr<ChangeWriter> makeChangeWriter() override;

 private:
  RowStore fetchFirst();
  RowStore fetchFrom(sqlite3_stmt* statement) const;
  void settleTypesFromValues(const RowStore& store);

  SharedDatabase database_;
  bool readOnly_;  // the file cannot be written
  Command command_;
  bool described_ = false;  // the first fetch has described the columns
  std::vector<ColumnDescription> columns_;
  std::vector<ColumnType> storeTypes_;  // decoding of each store column, the hidden rowid included
  std::optional<WriteTarget> target_;   // present when rows can be written back
};

}  // namespace db
