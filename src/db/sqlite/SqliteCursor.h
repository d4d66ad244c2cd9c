#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "RowWriter.h"
#include "SqliteHandles.h"
#include "db/Connection.h"
#include "db/Cursor.h"
#include "db/RowStore.h"

namespace db {

// A client-side cursor on an SQLite database: every row is fetched at open into a RowStore and
// the statement is released at once; changes go straight to the table the rows come from.
class SqliteCursor : public Cursor {
 public:
  struct Command {
    QString text;
    std::vector<CommandParameter> parameters;
    // Set when the text selects the rowid last, under this name, to find rows again; the column
    // is held but not shown.
    QString hiddenRowidName;
  };

  // Runs the command and fetches every row; throws core::EOleException on failure.
  SqliteCursor(SharedDatabase database, bool readOnly, Command command);

  const std::vector<ColumnDescription>& columns() const override { return columns_; }
  bool canModify() const override { return writer_.has_value(); }
  int rowCount() const override { return store_.rowCount(); }
  CellValue value(int row, int column) const override { return store_.value(row, column); }
  void updateRow(int row, const std::vector<ColumnValue>& changed) override;
  void insertRow(int position, const std::vector<ColumnValue>& values) override;
  void deleteRow(int row) override;
  void refresh() override;
  std::size_t memoryBytes() const override { return store_.memoryBytes(); }

 private:
  RowStore fetch(sqlite3_stmt* statement) const;
  void settleTypesFromValues();
  void checkRow(int row, int rowCount) const;
  void checkColumns(const std::vector<ColumnValue>& values) const;
  RowWriter& writer();

  SharedDatabase database_;
  Command command_;
  std::vector<ColumnDescription> columns_;
  std::vector<ColumnType> storeTypes_;  // decoding of each store column, the hidden rowid included
  RowStore store_;
  std::optional<RowWriter> writer_;  // present when rows can be written back
};

}  // namespace db
