#include "RowFetcher.h"

#include <memory>
#include <mutex>

#include "SqliteStatement.h"
#include "StoredValueBatch.h"
#include "ValueDecoding.h"
#include "db/FetchTuning.h"
#include "db/fetch/StoringThread.h"
#include "db/store/ReadyBlocks.h"

namespace db::sqlite {
namespace {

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

// Batches go back and forth between the fetching and the storing thread instead of being made
// anew, so that their memory stays in the processor's cache.
class BatchPool {
 public:
  explicit BatchPool(const std::vector<ColumnDecoder>& decoders) : decoders_(decoders) {}

  std::shared_ptr<StoredValueBatch> take() {
    const std::lock_guard lock(mutex_);
    if (free_.empty()) return std::make_shared<StoredValueBatch>(decoders_, kBatchRows);
    std::shared_ptr<StoredValueBatch> batch = std::move(free_.back());
    free_.pop_back();
    return batch;
  }

  void giveBack(const std::shared_ptr<StoredValueBatch>& batch) {
    batch->clear();
    const std::lock_guard lock(mutex_);
    free_.push_back(batch);
  }

 private:
  const std::vector<ColumnDecoder>& decoders_;
  std::mutex mutex_;
  std::vector<std::shared_ptr<StoredValueBatch>> free_;
};

// Appends straight to a store that nobody else reads meanwhile.
class DirectSink : public RowSink {
 public:
  explicit DirectSink(RowStore& store) : store_(store) {}
  void begin(RowStore store) override { store_ = std::move(store); }
  void append(const std::function<void(RowStore&)>& append) override { append(store_); }

 private:
  RowStore& store_;
};

}  // namespace

void AppendCurrentRow(sqlite3_stmt* statement, const std::vector<ColumnType>& decodeTypes,
                      RowStore& store) {
  const int columnCount = static_cast<int>(decodeTypes.size());
  for (int column = 0; column < columnCount; ++column) {
    store.appendCell(column, DecodeColumnValue(statement, column, decodeTypes[column]));
  }
}

void FetchRows(sqlite3_stmt* statement, const std::vector<ColumnType>& decodeTypes,
               RowStore& store) {
  DirectSink sink(store);
  FetchRows(statement, decodeTypes, sink);
  store.shrinkToFit();
}

void FetchRows(sqlite3_stmt* statement, const std::vector<ColumnType>& decodeTypes, RowSink& sink) {
  ResetOnExit reset(statement);
  const ReadyBlocks readyBlocks;  // for a result stored here, on the fetching thread
  std::vector<ColumnDecoder> decoders(decodeTypes.begin(), decodeTypes.end());
  BatchPool pool(decoders);
  // Declared after what its batches use, so that it ends (and waits for them) first.
  StoringThread storing;
  auto storeBatch = [&decoders, &sink, &pool](const std::shared_ptr<StoredValueBatch>& batch) {
    const int columnCount = static_cast<int>(decoders.size());
    sink.append([&](RowStore& store) {
      for (int row = 0; row < batch->rowCount(); ++row) {
        for (int column = 0; column < columnCount; ++column) {
          store.appendCell(column, decoders[column].decode(batch->value(row, column)));
        }
        store.endAppendedRow();
      }
    });
    pool.giveBack(batch);
  };
  std::shared_ptr<StoredValueBatch> batch = pool.take();
  while (StepRow(statement)) {
    if (batch->copyRow(statement)) continue;
    storing.add([storeBatch, batch] { storeBatch(batch); });
    batch = pool.take();
  }
  if (batch->rowCount() > 0) storing.add([storeBatch, batch] { storeBatch(batch); });
  storing.finish();
}

}  // namespace db::sqlite
