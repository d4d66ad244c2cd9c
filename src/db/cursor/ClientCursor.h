#pragma once

#include <memory>
#include <vector>

#include "ChangeWriter.h"
#include "ResultFetcher.h"
#include "db/api/Cursor.h"
#include "db/fetch/FetchedRows.h"
#include "db/fetch/RowsDisposal.h"

namespace db {

// The client-side cursor of every engine: it holds the fetched rows, checks positions and
// columns, and has the engine write each change, which the engine then applies to the rows.
// Rows are fetched through the engine's ResultFetcher, at the open and at each refresh; those of
// a streamed result keep arriving after the open and count once taken (see Cursor.h).
class ClientCursor : public Cursor {
 public:
  // Runs the fetcher's command and fetches its rows; throws core::EOleException on failure.
  explicit ClientCursor(std::unique_ptr<ResultFetcher> fetcher);

  const std::vector<ColumnDescription>& columns() const override { return fetcher_->columns(); }
  bool canModify() const override { return writer_ != nullptr; }
  int rowCount() const override { return taken_; }
  bool arriving() const override;
  int takeArrivedRows() override;
  void fetchUntil(int rows) override;
  void waitForRow(int row) override;
  bool rowPresent(int row) const override;
  void waitForEveryRow() override;
  int placeOfKey(int column, qint64 key) const override;
  int countEveryRow() override;
  void throwFetchFailure() override;
  CellValue value(int row, int column) const override;
  void updateRow(int row, const std::vector<ColumnValue>& changed) override;
  void insertRow(int position, const std::vector<ColumnValue>& values) override;
  void deleteRow(int row) override;
  void refresh() override;
  std::size_t memoryBytes() const override;

 private:
  void checkRow(int row, int rowCount) const;
  void checkColumns(const std::vector<ColumnValue>& values) const;
  ChangeWriter& writer();

  std::unique_ptr<ResultFetcher> fetcher_;
  RowsDisposal disposal_;  // lets go of the rows a refresh replaced; ends after rows_ and writer_
  std::unique_ptr<FetchedRows> rows_;
  int taken_ = 0;  // rows counted in rowCount(); those fetched after them are at the end
  int presentSeen_ = 0;  // of rows counted at once: those whose values had come at the last take
  std::unique_ptr<ChangeWriter> writer_;  // null when rows cannot be written back; declared last,
                                          // as it may use what the fetcher holds
};

}  // namespace db
