#include "SqliteResultFetcher.h"

#include <QStringList>

#include "DatabaseFile.h"
#include "FileReaders.h"
#include "ObservedWaits.h"
#include "PagedTableRead.h"
#include "ResultColumns.h"
#include "RowFetcher.h"
#include "RowWriter.h"
#include "SqliteStatement.h"
#include "ValueBinding.h"
#include "ValueDecoding.h"
#include "db/fetch/FetchStop.h"

namespace db::sqlite {

SqliteResultFetcher::SqliteResultFetcher(SharedDatabase database, bool readOnly, Command command)
    : database_(std::move(database)), readOnly_(readOnly), command_(std::move(command)) {
  if (command_.streamed) {
    const char* file = sqlite3_db_filename(database_.get(), "main");
    path_ = file ? QString::fromUtf8(file) : QString();
  }
}

std::unique_ptr<FetchedRows> SqliteResultFetcher::fetch() {
  const ObservedRequest request;
  const bool streamed = command_.streamed && !path_.isEmpty();
  if (described_) {
    if (streamed) return fetchStreamed();
    StatementHandle statement = PrepareStatement(database_.get(), command_.text);
    return std::make_unique<FetchedRows>(fetchFrom(statement.get()));
  }
  bool readsThroughView = false;
  StatementHandle statement = PrepareNotingViews(database_.get(), command_.text, readsThroughView);
  describe(statement.get(), readsThroughView);
  // Also the streamed fetch's own statement below: the table may change before it is prepared.
  if (!command_.wholeTable.isEmpty()) command_.text = selectByDescribedNames(statement.get());
  std::unique_ptr<FetchedRows> rows;
  if (streamed) {
    statement.reset();  // prepared only to be described: it never held a read transaction
    rows = fetchStreamed();
  } else {
    rows = std::make_unique<FetchedRows>(fetchFrom(statement.get()));
    statement.reset();
  }
  // From the rows fetched so far: the first rows of a streamed result.
  rows->withStore([this](const RowStore& store) { settleTypesFromValues(store); });
  described_ = true;
  return rows;
}

void SqliteResultFetcher::describe(sqlite3_stmt* statement, bool readsThroughView) {
  const int hiddenColumns = command_.hiddenRowidName.isEmpty() ? 0 : 1;
  const int shownColumns = sqlite3_column_count(statement) - hiddenColumns;
  DescribedResult described = DescribeResult(statement, shownColumns);
  columns_ = described.columns;
  for (const ColumnDescription& column : columns_) storeTypes_.push_back(column.type);
  if (hiddenColumns) storeTypes_.push_back(ColumnType::LargeInt);
  if (!readOnly_) target_ = FindWriteTarget(described, readsThroughView, command_.hiddenRowidName);
  if (target_) {
    for (ColumnDescription& column : columns_) column.updatable = !column.autoIncrement;
  }
  if (!command_.pagedByRowid.isEmpty() && !command_.rowidAlias.isEmpty()) {
    for (int column = 0; column < shownColumns; ++column) {
      if (columns_[column].originColumn.compare(command_.rowidAlias, Qt::CaseInsensitive) == 0) {
        rowidColumn_ = column;
      }
    }
  }
}

// A column that has gone then fails the read with SQLite's "no such column: <name>".
QString SqliteResultFetcher::selectByDescribedNames(sqlite3_stmt* described) const {
  QStringList names;
  for (int column = 0; column < static_cast<int>(columns_.size()); ++column) {
    // As reported, not as made unique for the fields: the name the table itself gives it.
    names.append(QuotedIdentifier(QString::fromUtf16(
        static_cast<const char16_t*>(sqlite3_column_name16(described, column)))));
  }
  if (!command_.hiddenRowidName.isEmpty()) names.append(QuotedIdentifier(command_.hiddenRowidName));
  return QStringLiteral("SELECT ") + names.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") +
         QuotedIdentifier(command_.wholeTable);
}

RowStore SqliteResultFetcher::fetchFrom(sqlite3_stmt* statement) const {
  BindCommandParameters(statement, command_.parameters);
  RowStore store(StorageFor(storeTypes_));
  FetchRows(statement, storeTypes_, store);
  return store;
}

std::unique_ptr<FetchedRows> SqliteResultFetcher::fetchStreamed() const {
  if (!command_.pagedByRowid.isEmpty()) {
    PagedTableRead read{path_,          command_.wholeTable, command_.pagedByRowid,
                        command_.text,  storeTypes_,         rowidColumn_};
    return std::make_unique<FetchedRows>(
        [read = std::move(read)](RowSink& sink) { ReadTableInPages(read, sink); });
  }
  // Copies: the fetch runs on its own thread.
  auto fetch = [path = path_, command = command_, types = storeTypes_](RowSink& sink) {
    const ReadingFile reading(path);  // from before its read lock is taken until after it is gone
    DatabaseHandle database = OpenDatabaseForReading(path);
    // A statement that sorts or scans before its first row is interrupted as well.
    sqlite3_progress_handler(
        database.get(), 1000, [](void*) { return FetchStopRequested() ? 1 : 0; }, nullptr);
    StatementHandle statement = PrepareStatement(database.get(), command.text);
    BindCommandParameters(statement.get(), command.parameters);
    sink.begin(RowStore(StorageFor(types)));
    FetchRows(statement.get(), types, sink);
  };
  return std::make_unique<FetchedRows>(std::move(fetch));
}

// An expression has no declared type and is described by what it holds. A table column without
// one keeps Unknown (SQLite gives it no affinity: it holds values of any kind), so that it is
// described the same way whether the table has rows or not.
void SqliteResultFetcher::settleTypesFromValues(const RowStore& store) {
  for (int column = 0; column < static_cast<int>(columns_.size()); ++column) {
    if (columns_[column].type != ColumnType::Unknown) continue;
    if (!columns_[column].originColumn.isEmpty()) continue;
    for (int row = 0; row < store.rowCount(); ++row) {
      const CellValue value = store.value(row, column);
      if (value.isNull()) continue;
      columns_[column].type = TypeFromValueKind(value.kind);
      break;
    }
  }
}

std::unique_ptr<ChangeWriter> SqliteResultFetcher::makeChangeWriter() {
  if (!target_) return nullptr;
  return std::make_unique<RowWriter>(database_.get(), *target_, storeTypes_);
}

}  // namespace db::sqlite
