#pragma once

#include <optional>
#include <vector>

#include "ServerRowWriter.h"
#include "ServerSession.h"
#include "ServerStatement.h"
#include "db/Connection.h"
#include "db/Cursor.h"
#include "db/RowStore.h"

namespace db {

// A client-side cursor on a PostgreSQL server: the command's rows are streamed one at a time
// (libpq's single-row mode) straight into a RowStore, so that no second copy of the result is ever
// held, and the first of them describes the columns; changes go to the table the rows come from.
class ServerCursor : public Cursor {
 public:
  // How the rows are read: a command's one at a time; a plain select of a whole table, which
  // takes no parameters, with COPY (see CopiedRows.h).
  enum class Reading { RowByRow, WholeTableCopy };

  // Runs the command (its "?" markers numbered) with `parameters` and fetches every row; throws
  // core::EOleException with the server's text on failure.
  ServerCursor(SharedSession session, QString text, std::vector<ServerValue> parameters,
               Reading reading = Reading::RowByRow);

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
  // Runs the command and reads every row. Opening, `shape` receives the first result, which
  // describes the columns, and the rows are stored as it says; refreshing (no `shape`), as they
  // were at the open.
  RowStore fetch(ResultHandle* shape);
  RowStore fetchFrom(PGconn* server, ResultHandle* shape);
  void checkRow(int row, int rowCount) const;
  void checkColumns(const std::vector<ColumnValue>& values) const;
  ServerRowWriter& writer();

  SharedSession session_;
  QString text_;                         // with numbered markers
  std::vector<ServerValue> parameters_;  // one per marker
  Reading reading_;
  std::vector<ColumnDescription> columns_;
  std::vector<ServerColumn> storeColumns_;
  RowStore store_;
  std::optional<ServerRowWriter> writer_;  // present when rows can be written back
};

// The parameters of a command as the server takes them: integers as int4 or int8, floats as
// float8, dates as timestamps, text and unknown kinds for the server to infer. Markers beyond the
// parameters given are null.
std::vector<ServerValue> ServerParameters(const std::vector<CommandParameter>& parameters,
                                          int markerCount);

}  // namespace db
