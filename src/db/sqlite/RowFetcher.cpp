#include "RowFetcher.h"

#include "SqliteStatement.h"
#include "ValueDecoding.h"
#include "StoredValueBatch.h"
#include "db/ReadyBlocks.h"
#include "db/StoringThread.h"

#include <memory>

namespace db {
namespace {

// Rows copied out of the statement before they are handed over to be stored: few enough that a
// batch stays in the processor's cache, enough that handing them over costs little.
constexpr int kBatchRows = 256;

// Resets the statement when fetching ends, however it ends.
class ResetOnExit {
 public:
  explicit ResetOnExit(sqlite3_stmt* statement) : statement_(statement) {}
  ~ResetOnExit() { sqlite3_reset(statement_); }
  ResetOnExit(const ResetOnExit&) = delete;
  ResetOnExit& operator=(const ResetOnExit&) = delete;

 private:
  sqlite3_stmt* statement_;
};

}  // namespace

void AppendCurrentRow(sqlite3_stmt* statement, const std::vector<ColumnType>& decodeTypes,
                      RowStore& store) {
  const int columnCount = static_cast<int>(decodeTypes.size());
  for (int column = 0; column < columnCount; ++column) {
    store.appendCell(column, DecodeColumnValue(statement, column, decodeTypes[column]));
  }
}

void AssignCurrentRow(sqlite3_stmt* statement, const std::vector<ColumnType>& decodeTypes,
                      RowStore& store, int position) {
  const int columnCount = static_cast<int>(decodeTypes.size());
  for (int column = 0; column < columnCount; ++column) {
    store.assign(position, column, DecodeColumnValue(statement, column, decodeTypes[column]));
  }
}

void FetchRows(sqlite3_stmt* statement, const std::vector<ColumnType>& decodeTypes,
               RowStore& store) {
  ResetOnExit reset(statement);
  const ReadyBlocks readyBlocks;  // for a result stored here, on the fetching thread
  std::vector<ColumnDecoder> decoders(decodeTypes.begin(), decodeTypes.end());
  // Declared after what its batches use, so that it ends (and waits for them) first.
  StoringThread storing;
  auto storeBatch = [&decoders, &store](const std::shared_ptr<StoredValueBatch>& batch) {
    const int columnCount = static_cast<int>(decoders.size());
    for (int row = 0; row < batch->rowCount(); ++row) {
      for (int column = 0; column < columnCount; ++column) {
        store.appendCell(column, decoders[column].decode(batch->value(row, column)));
      }
      store.endAppendedRow();
    }
  };
  auto batch = std::make_shared<StoredValueBatch>(decoders, kBatchRows);
  while (StepRow(statement)) {
    batch->copyRow(statement);
    if (batch->rowCount() < kBatchRows) continue;
    storing.add([storeBatch, batch] { storeBatch(batch); });
    batch = std::make_shared<StoredValueBatch>(decoders, kBatchRows);
  }
  if (batch->rowCount() > 0) storing.add([storeBatch, batch] { storeBatch(batch); });
  storing.finish();
  store.shrinkToFit();
}

}  // namespace db
