#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "ResultColumns.h"
#include "db/api/ColumnDescription.h"

namespace db::sqlite {

// Where the rows of a result are written back to, and how a row is found there again.
struct WriteTarget {
  QString schemaName;  // "main", or an attached database
  QString tableName;
  // The table column behind each column of the row store, the hidden rowid included.
  std::vector<QString> columnNames;
  // The store columns whose values find a row again: the primary key, or the hidden rowid.
  std::vector<int> identityColumns;

  QString quotedTable() const;
};

// Rows can be written back when every column comes from one table (not through a view) and the
// result holds that table's primary key or, as its last column, the rowid under
// `hiddenRowidName`. Otherwise there is no target.
std::optional<WriteTarget> FindWriteTarget(const DescribedResult& result, bool readsThroughView,
                                           const QString& hiddenRowidName);

}  // namespace db::sqlite
