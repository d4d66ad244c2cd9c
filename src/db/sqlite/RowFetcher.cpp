#include "RowFetcher.h"

#include "SqliteStatement.h"
#include "ValueDecoding.h"
#include "db/ReadyBlocks.h"

namespace db {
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
  const ReadyBlocks readyBlocks;
  std::vector<ColumnDecoder> decoders(decodeTypes.begin(), decodeTypes.end());
  const int columnCount = static_cast<int>(decoders.size());
  while (StepRow(statement)) {
    for (int column = 0; column < columnCount; ++column) {
      store.appendCell(column, decoders[column].decode(statement, column));
    }
    store.endAppendedRow();
  }
  store.shrinkToFit();
}

}  // namespace db
