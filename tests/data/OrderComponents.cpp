/*
 * Builds the connection, the orders table and the order-lines query with their fields and data
 * sources, wired together but not opened. Each object is created with the same owner, which frees
 * it, so the raw pointers are valid just as long as this struct lives. Tests open the table
 * themselves, while the query is normally opened by openLinesOf, which rewrites its text for one
 * order.
 */
#include "OrderComponents.h"

OrderComponents::OrderComponents(const QString& connectionString) {
  connection = new data::TADOConnection(&owner);
  connection->SetName(QStringLiteral("ADOConnection1"));
  connection->SetConnectionString(connectionString);
  connection->SetLoginPrompt(false);
  connection->SetMode(data::TConnectMode::cmShareDenyNone);

  table = new data::TADOTable(&owner);
  table->SetName(QStringLiteral("ADOTable1"));
  table->SetConnection(connection);
  table->SetCursorType(data::TCursorType::ctStatic);
  table->SetTableName(QStringLiteral("訂貨主檔"));
  tableSource = new data::TDataSource(&owner);
  tableSource->SetDataSet(table);
  tableSource->SetAutoEdit(false);

  orderNumber = AddField<data::TAutoIncField>(owner, *table, QStringLiteral("訂單號碼"));
  // The database numbers new orders, so this field is not for typing.
  orderNumber->SetReadOnly(true);
  // The size of 5 is the length at which assigned text is cut.
  customerCode = AddField<data::TWideStringField>(owner, *table, QStringLiteral("客戶編號"), 5);
  employeeNumber = AddField<data::TIntegerField>(owner, *table, QStringLiteral("員工編號"));
  orderDate = AddField<data::TDateTimeField>(owner, *table, QStringLiteral("訂單日期"));
  // Fields without a member of their own are still owned and freed with the rest, and can be
  // reached through FieldByName.
  AddField<data::TDateTimeField>(owner, *table, QStringLiteral("要貨日期"));
  AddField<data::TDateTimeField>(owner, *table, QStringLiteral("送貨日期"));
  AddField<data::TIntegerField>(owner, *table, QStringLiteral("送貨方式"));
  freight = AddField<data::TBCDField>(owner, *table, QStringLiteral("運費"));
  // Nineteen digits are what a 64-bit count of ten-thousandths needs: 922337203685477.5807 has 15
  // before the point and 4 after it.
  freight->SetPrecision(19);
  shipName = AddField<data::TWideStringField>(owner, *table, QStringLiteral("收貨人"), 40);
  AddField<data::TWideStringField>(owner, *table, QStringLiteral("送貨地址"), 60);
  AddField<data::TWideStringField>(owner, *table, QStringLiteral("送貨城市"), 15);
  AddField<data::TWideStringField>(owner, *table, QStringLiteral("送貨行政區"), 15);
  AddField<data::TWideStringField>(owner, *table, QStringLiteral("送貨郵遞區號"), 10);
  AddField<data::TWideStringField>(owner, *table, QStringLiteral("送貨國家地區"), 15);

  query = new data::TADOQuery(&owner);
  query->SetName(QStringLiteral("ADOQuery1"));
  query->SetConnection(connection);
  // Selects the lines of all orders until openLinesOf replaces the text.
  query->SQL().Add(QStringLiteral("Select * From 訂貨明細"));
  querySource = new data::TDataSource(&owner);
  querySource->SetDataSet(query);
  querySource->SetAutoEdit(false);

  lineOrderNumber = AddField<data::TIntegerField>(owner, *query, QStringLiteral("訂單號碼"));
  productNumber = AddField<data::TIntegerField>(owner, *query, QStringLiteral("產品編號"));
  unitPrice = AddField<data::TBCDField>(owner, *query, QStringLiteral("單價"));
  unitPrice->SetPrecision(19);
  quantity = AddField<data::TSmallintField>(owner, *query, QStringLiteral("數量"));
  discount = AddField<data::TFloatField>(owner, *query, QStringLiteral("折扣"));
}

void OrderComponents::openLinesOf(int orderNumber) {
  // Closing and clearing first lets the call be repeated for another order; without Clear the new
  // text would be added after the old.
  query->Close();
  query->SQL().Clear();
  query->SQL().Add(QStringLiteral("Select * From 訂貨明細 Where "));
  query->SQL().Add(QStringLiteral("訂單號碼=:OrderNumber"));
  // The parameter comes from the :OrderNumber marker, so the text must be complete before it is
  // looked up, and the value must be set before Open runs the query.
  query->Parameters().ParamByName(QStringLiteral("OrderNumber"))->SetValue(orderNumber);
  query->Open();
}
