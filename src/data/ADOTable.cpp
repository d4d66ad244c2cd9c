/*
 * Opens one whole table by its name: the name comes from the TableName property or SetTableName,
 * and openCommandCursor passes it to the database once the base's OpenCursor has an open
 * connection.
 */
#include "ADOTable.h"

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

std::unique_ptr<db::Cursor> TADOTable::openCommandCursor(db::Connection& database) {
  return database.openTable(tableName_);
}

}  // namespace data
