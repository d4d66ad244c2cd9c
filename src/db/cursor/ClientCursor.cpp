#include "ClientCursor.h"

#include <algorithm>

#include "db/api/DatabaseError.h"

namespace db {

ClientCursor::ClientCursor(std::unique_ptr<ResultFetcher> fetcher)
    : fetcher_(std::move(fetcher)),
      rows_(fetcher_->fetch()),
      taken_(rows_->storedRows()),
      presentSeen_(rows_->presentRows()) {
  writer_ = fetcher_->makeChangeWriter();
}

bool ClientCursor::arriving() const {
  // A failure still to be told counts: whoever takes the rows in is then told of it.
  return rows_->arriving() || rows_->storedRows() > taken_ || rows_->failureUntold() ||
         rows_->presentRows() > presentSeen_;
}

// Rows counted at once count no more as their values come, but those who show them are told.
int ClientCursor::takeArrivedRows() {
  const int stored = rows_->storedRows();
  const int present = rows_->presentRows();
  const int arrived = std::max(stored - taken_, present - presentSeen_);
  taken_ = stored;
  presentSeen_ = present;
  return arrived;
}

void ClientCursor::fetchUntil(int rows) {
  // Rows counted at once are all counted already.
  if (rows > taken_ && !rows_->countedAtOnce()) rows_->waitForRows(rows);
  takeArrivedRows();
}

void ClientCursor::waitForEveryRow() {
  rows_->waitForEnd();
  takeArrivedRows();
}

bool ClientCursor::rowPresent(int row) const {
  return rows_->present(row);
}

void ClientCursor::waitForRow(int row) {
  if (row >= 0 && row < taken_) rows_->waitForRow(row);
}

int ClientCursor::placeOfKey(int column, qint64 key) const {
  if (column < 0 || column != fetcher_->orderingColumn()) return kPlaceNotKnown;
  return rows_->placeOfKey(column, key);
}

int ClientCursor::countEveryRow() {
  rows_->waitForCount();
  return rows_->storedRows();
}

void ClientCursor::throwFetchFailure() {
  if (std::exception_ptr failure = rows_->takeFailure()) std::rethrow_exception(failure);
}

CellValue ClientCursor::value(int row, int column) const {
  return rows_->valueAt(row, column);
}

std::size_t ClientCursor::memoryBytes() const {
  return rows_->withStore([](const RowStore& store) { return store.memoryBytes(); });
}

void ClientCursor::checkRow(int row, int rowCount) const {
  if (row < 0 || row >= rowCount) {
    ThrowDatabaseError(
        QStringLiteral("Either BOF or EOF is True, or the current record has been "
                       "deleted. Requested operation requires a current record."));
  }
}

void ClientCursor::checkColumns(const std::vector<ColumnValue>& values) const {
  for (const ColumnValue& value : values) {
    if (value.first < 0 || value.first >= static_cast<int>(columns().size())) {
      ThrowDatabaseError(
          QStringLiteral("Item cannot be found in the collection corresponding to "
                         "the requested name or ordinal."));
    }
  }
}

ChangeWriter& ClientCursor::writer() {
  if (!writer_) {
    ThrowDatabaseError(QStringLiteral(
        "Current Recordset does not support updating. This may be a limitation of the provider, "
        "or of the selected locktype."));
  }
  if (fetcher_->changesWaitForFetch()) {
    rows_->waitForEnd();
  } else if (fetcher_->changesWaitForCount()) {
    rows_->waitForCount();
  }
  return *writer_;
}

// The store stays locked while the change is written, so that a row arriving meanwhile is
// appended after it is applied: a fetch waits for the change, never the other way round.
void ClientCursor::updateRow(int row, const std::vector<ColumnValue>& changed) {
  ChangeWriter& changeWriter = writer();
  checkRow(row, taken_);
  checkColumns(changed);
  rows_->withStore([&](RowStore& store) { changeWriter.update(store, row, changed); });
}

void ClientCursor::insertRow(int position, const std::vector<ColumnValue>& values) {
  ChangeWriter& changeWriter = writer();
  checkRow(position, taken_ + 1);
  checkColumns(values);
  rows_->withStore([&](RowStore& store) { changeWriter.insert(store, position, values); });
  ++taken_;
}

void ClientCursor::deleteRow(int row) {
  ChangeWriter& changeWriter = writer();
  checkRow(row, taken_);
  rows_->withStore([&](RowStore& store) { changeWriter.remove(store, row); });
  --taken_;
}

void ClientCursor::refresh() {
  // The old rows stay, and their fetch goes on, until the new fetch has its first rows.
  std::unique_ptr<FetchedRows> fresh = fetcher_->fetch();
  std::swap(rows_, fresh);
  disposal_.dispose(std::move(fresh));
  taken_ = rows_->storedRows();
  presentSeen_ = rows_->presentRows();
}

}  // namespace db
