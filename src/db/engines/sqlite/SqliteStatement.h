#pragma once

#include <QString>

#include "SqliteHandles.h"

namespace db::sqlite {

// Prepares the first statement of `text`; throws core::EOleException with the engine's message.
StatementHandle PrepareStatement(sqlite3* database, const QString& text);

// Prepares like PrepareStatement and tells whether the statement reads any table through a view:
// rows seen through a view are never written back.
StatementHandle PrepareNotingViews(sqlite3* database, const QString& text, bool& readsThroughView);

// Steps a statement that returns no rows to its end; throws on failure.
void RunStatement(sqlite3_stmt* statement);

// Steps to the next row: true on a row, false at the end; throws on failure.
bool StepRow(sqlite3_stmt* statement);

QString ColumnText(sqlite3_stmt* statement, int index);
// Binds a copy of `text` to the 1-based parameter `index`.
void BindText(sqlite3_stmt* statement, int index, QStringView text);

// An identifier in double quotes, an embedded double quote doubled.
QString QuotedIdentifier(const QString& name);

}  // namespace db::sqlite
