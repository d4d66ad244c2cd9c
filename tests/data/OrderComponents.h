#pragma once

#include <QString>

#include "core/Component.h"
#include "data/ADOConnection.h"
#include "data/ADOQuery.h"
#include "data/ADOTable.h"
#include "data/BCDField.h"
#include "data/DataSource.h"
#include "data/DateTimeField.h"
#include "data/FloatField.h"
#include "data/IntegerFields.h"
#include "data/WideStringField.h"

// A persistent field of `dataSet`, as a window definition declares it.
template <typename Field>
Field* AddField(core::TComponent& owner, data::TDataSet& dataSet, const QString& fieldName,
                int size = 0) {
  auto* field = new Field(&owner);
  field->SetFieldName(fieldName);
  if (size > 0) field->SetSize(size);
  field->SetParentComponent(&dataSet);
  return field;
}

// The data components of the two windows, set as their definitions set them: one connection, the
// orders table with its fourteen fields, the order-lines query with its five, and a data source
// for each data set.
struct OrderComponents {
  explicit OrderComponents(const QString& connectionString);

  core::TComponent owner{nullptr};  // destroys everything below, last created first
  data::TADOConnection* connection;
  data::TADOTable* table;
  data::TDataSource* tableSource;
  data::TAutoIncField* orderNumber;
  data::TWideStringField* customerCode;
  data::TIntegerField* employeeNumber;
  data::TDateTimeField* orderDate;
  data::TBCDField* freight;
  data::TWideStringField* shipName;
  data::TADOQuery* query;
  data::TDataSource* querySource;
  data::TIntegerField* lineOrderNumber;
  data::TIntegerField* productNumber;
  data::TBCDField* unitPrice;
  data::TSmallintField* quantity;
  data::TFloatField* discount;

  // Points the query at one order's lines, as the drill-down does, and opens it.
  void openLinesOf(int orderNumber);
};
