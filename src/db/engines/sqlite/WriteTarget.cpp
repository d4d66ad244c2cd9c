/*
 * Decides whether the rows of a result can be written back, and by which columns a row is found
 * again. Views are ruled out first, then the origin names are copied in result order, because
 * identityColumns holds indexes into that list.
 */
#include "WriteTarget.h"

#include "SqliteStatement.h"

namespace db::sqlite {
namespace {

int FindColumnFrom(const std::vector<ColumnDescription>& columns, const QString& originColumn) {
  for (int index = 0; index < static_cast<int>(columns.size()); ++index) {
    if (columns[index].originColumn.compare(originColumn, Qt::CaseInsensitive) == 0) return index;
  }
  return -1;
}

}  // namespace

QString WriteTarget::quotedTable() const {
  return QuotedIdentifier(schemaName) + u'.' + QuotedIdentifier(tableName);
}

std::optional<WriteTarget> FindWriteTarget(const DescribedResult& result, bool readsThroughView,
                                           const QString& hiddenRowidName) {
  if (readsThroughView || !result.sourceTable || result.sourceTable->isView) return std::nullopt;
  const TableSchema& table = *result.sourceTable;
  WriteTarget target;
  target.schemaName = table.schemaName;
  target.tableName = table.name;
  for (const ColumnDescription& column : result.columns) {
    target.columnNames.push_back(column.originColumn);
  }
  // The rowid's name goes behind the others: after three result columns it gets index 3, and the
  // primary key is not consulted.
  if (!hiddenRowidName.isEmpty()) {
    target.columnNames.push_back(hiddenRowidName);
    target.identityColumns.push_back(static_cast<int>(target.columnNames.size()) - 1);
    return target;
  }
  const std::vector<const TableSchema::Column*> key = table.primaryKey();
  if (key.empty()) return std::nullopt;
  for (const TableSchema::Column* keyColumn : key) {
    const int index = FindColumnFrom(result.columns, keyColumn->name);
    // Part of a composite key could match several rows, so one absent key column means no target.
    if (index < 0) return std::nullopt;
    target.identityColumns.push_back(index);
  }
  return target;
}

}  // namespace db::sqlite
