#include "ADOTable.h"

#include <QStringList>

#include "Field.h"

namespace data {

TADOTable::TADOTable(core::TComponent* owner) : TCustomADODataSet(owner) {}

const core::PropertyTable& TADOTable::Properties() {
  static const core::PropertyTable table = [] {
    core::PropertyTable properties(&TCustomADODataSet::Properties());
    properties.value<TADOTable>("TableName",
                                [](TADOTable& dataSet, const core::PropertyValue& value) {
                                  dataSet.SetTableName(value.toString());
                                });
    return properties;
  }();
  return table;
}

void TADOTable::SetTableName(const QString& name) {
  // An equal name leaves an open table open, with its current record.
  if (name == tableName_) return;
  Close();
  tableName_ = name;
}

// Only the columns the fields bind are read: a table from someone else may hold large values in
// the others.
std::unique_ptr<db::Cursor> TADOTable::openCommandCursor(db::Connection& database) {
  QStringList columns;
  for (int index = 0; index < FieldCount(); ++index) columns.append(Fields(index)->FieldName());
  return database.openTable(tableName_, columns);
}

}  // namespace data
