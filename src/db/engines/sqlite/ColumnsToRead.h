#pragma once

#include <QString>
#include <QStringList>

#include "SqliteHandles.h"
#include "TableSchema.h"

namespace db::sqlite {

// The select list with which a table is opened (see Connection::openTable()): the columns of
// `tableName` that `wanted` names and those of its primary key, quoted, in the table's order; "*"
// when `wanted` is empty or names none of them. `table` is its schema, null when it has none. A
// column left out is never read, however large its values (a picture, a generated blob).
QString ColumnsToRead(sqlite3* database, const QString& tableName, const TableSchema* table,
                      const QStringList& wanted);

}  // namespace db::sqlite
