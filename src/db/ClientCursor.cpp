/*
 * Keeps a command's fetched rows in a store and hands changes to the writer its fetcher makes. A
 * change first needs a writer, then a valid row position and, where values are given, valid column
 * indexes, so a bad call fails before the writer touches the database or the store.
 */
#include "ClientCursor.h"

#include "DatabaseError.h"

namespace db {

// store_ is filled through fetcher_, so fetcher_ must stay declared before it in the class.
ClientCursor::ClientCursor(std::unique_ptr<ResultFetcher> fetcher)
    : fetcher_(std::move(fetcher)), store_(fetcher_->fetch()) {
  // May be null: the rows can still be read, and writer() refuses every change.
  writer_ = fetcher_->makeChangeWriter();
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
  return *writer_;
}

void ClientCursor::updateRow(int row, const std::vector<ColumnValue>& changed) {
  ChangeWriter& changeWriter = writer();
  checkRow(row, store_.rowCount());
  checkColumns(changed);
  changeWriter.update(store_, row, changed);
}

void ClientCursor::insertRow(int position, const std::vector<ColumnValue>& values) {
  ChangeWriter& changeWriter = writer();
  // One past the last row is allowed, for appending: with 3 rows, positions 0 to 3 pass.
  checkRow(position, store_.rowCount() + 1);
  checkColumns(values);
  changeWriter.insert(store_, position, values);
}

void ClientCursor::deleteRow(int row) {
  ChangeWriter& changeWriter = writer();
  checkRow(row, store_.rowCount());
  changeWriter.remove(store_, row);
}

// The writer from the constructor is kept and is handed the new rows at the next change.
void ClientCursor::refresh() {
  store_ = fetcher_->fetch();  // the old rows stay when running the command fails
}

}  // namespace db
