#pragma once

#include <QString>
#include <QStringList>

#include "ServerSession.h"

namespace db::postgres {

// The select that reads a whole table: its columns as they are now, named one by one, in the
// order of its primary key (the order SQLite gives a table's rows). Named columns keep the rows'
// shape when another user adds a column while the table is open; a column another user drops or
// renames fails the next read with the server's message. Throws core::EOleException with the
// server's text when the table is not there. The table's description is kept in the session.
QString WholeTableSelect(ServerSession& session, const QString& tableName);

// The same select in its parts, for a table read in pages by ranges of its key: the select
// without its ORDER BY, the ORDER BY, and the key when it is one integer column (quoted and as
// the table names it), by which the rows are then read; empty otherwise.
struct WholeTableRead {
  QString select;      // the whole select, as WholeTableSelect gives it
  QString unordered;   // the select without its ORDER BY
  QString orderBy;     // " ORDER BY ...", or empty
  QString table;       // quoted
  QString pagingKey;   // quoted
  QString pagingKeyName;
};
// Only the columns `columns` names are selected, and the key (see Connection::openTable()).
WholeTableRead DescribeWholeTableRead(ServerSession& session, const QString& tableName,
                                      const QStringList& columns = {});

}  // namespace db::postgres
