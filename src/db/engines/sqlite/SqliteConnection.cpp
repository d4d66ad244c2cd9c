#include "SqliteConnection.h"

#include "ColumnsToRead.h"
#include "ObservedWaits.h"
#include "SqliteResultFetcher.h"
#include "SqliteStatement.h"
#include "TableSchema.h"
#include "db/cursor/ClientCursor.h"

namespace db::sqlite {

SqliteConnection::SqliteConnection(DatabaseHandle database, bool readOnly)
    : database_(database.release(), DatabaseCloser()), readOnly_(readOnly) {}

std::unique_ptr<Cursor> SqliteConnection::openTable(const QString& tableName,
                                                    const QStringList& columns) {
  const ObservedRequest request;
  SqliteResultFetcher::Command command;
  // A table without a declared key is written back by its rowid, fetched as a hidden column.
  const std::optional<TableSchema> table = LoadTableSchema(database_.get(), QString(), tableName);
  if (table && table->primaryKey().empty()) command.hiddenRowidName = table->freeRowidName();
  command.text = QStringLiteral("SELECT ") +
                 ColumnsToRead(database_.get(), tableName, table ? &*table : nullptr, columns);
  if (!command.hiddenRowidName.isEmpty()) {
    command.text += QStringLiteral(", ") + QuotedIdentifier(command.hiddenRowidName);
  }
  command.text += QStringLiteral(" FROM ") + QuotedIdentifier(tableName);
  command.streamed = true;
  command.wholeTable = tableName;
  // Read in pages by rowid when a row is found again by its rowid (its key, or none), so that
  // Refresh finds the current record again in the rows' order.
  if (table && table->hasRowid && !table->isView &&
      (table->primaryKey().empty() || table->rowidAlias())) {
    command.pagedByRowid = table->freeRowidName();
    if (const TableSchema::Column* alias = table->rowidAlias()) command.rowidAlias = alias->name;
  }
  return std::make_unique<ClientCursor>(
      std::make_unique<SqliteResultFetcher>(database_, readOnly_, std::move(command)));
}

std::unique_ptr<Cursor> SqliteConnection::openCommand(
    const QString& text, const std::vector<CommandParameter>& parameters) {
  const ObservedRequest request;
  SqliteResultFetcher::Command command;
  command.text = text;
  command.parameters = parameters;
  return std::make_unique<ClientCursor>(
      std::make_unique<SqliteResultFetcher>(database_, readOnly_, std::move(command)));
}

void SqliteConnection::prepare(const QString& text) {
  const ObservedRequest request;
  PrepareStatement(database_.get(), text);
}

}  // namespace db::sqlite
