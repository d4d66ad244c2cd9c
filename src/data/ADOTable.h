#pragma once

#include "CustomADODataSet.h"

namespace data {

// Every row of one table, in the order of its primary key.
class TADOTable : public TCustomADODataSet {
 public:
  explicit TADOTable(core::TComponent* owner);

  static const core::PropertyTable& Properties();  // adds TableName
  const core::PropertyTable& properties() const override { return Properties(); }

  const QString& TableName() const { return tableName_; }
  // Closes the table first: its rows would no longer be those of its name.
  void SetTableName(const QString& name);

 protected:
  std::unique_ptr<db::Cursor> openCommandCursor(db::Connection& database) override;

 private:
  QString tableName_;
};

}  // namespace data
