/*
 * Gives the stress tests an orders table opened through the data layer, and a scheme that turns
 * one version number into a value for each written column. WriteVersion puts those values into the
 * fields and VersionAssignments spells them as SQL, while VersionOf derives them again to judge a
 * row read back. All three share the small helpers below, so a changed formula stays consistent
 * between writing and checking.
 */
#include "OrdersTable.h"

#include <QDate>

namespace {

// The field belongs to `orders.owner`, so callers keep the plain pointer without deleting it. A
// size of 0 leaves the field's own size untouched.
template <typename Field>
Field* AddField(OrdersTable& orders, const QString& fieldName, int size = 0) {
  auto* field = new Field(&orders.owner);
  field->SetFieldName(fieldName);
  if (size > 0) field->SetSize(size);
  field->SetParentComponent(orders.table);
  return field;
}

QString ShipName(qint64 version) {
  return QStringLiteral("版本 %1").arg(version);
}

// Version 12 gives "121212".
QString ShipAddress(qint64 version) {
  return QString::number(version).repeated(3);
}

// Noon of the day `version` days after 30 December 1899.
double OrderDays(qint64 version) {
  // The half is half a day: version 2 gives 2.5, noon on 1 January 1900.
  return static_cast<double>(version) + 0.5;
}

// The same moment as OrderDays, as text: version 2 gives "1900-01-01 12:00:00". VersionOf compares
// strings, so the format has to match what the database returns.
QString StoredOrderDate(qint64 version) {
  return QDate(1899, 12, 30).addDays(version).toString(QStringLiteral("yyyy-MM-dd")) +
         QStringLiteral(" 12:00:00");
}

// Quarters are exact in binary and in ten-thousandths alike.
double Freight(qint64 version) {
  return static_cast<double>(version) / 4.0;
}

}  // namespace

// Only sets the components up; the caller still has to open the table.
OrdersTable::OrdersTable(const QString& connectionString) {
  connection = new data::TADOConnection(&owner);
  connection->SetConnectionString(connectionString);
  connection->SetLoginPrompt(false);
  connection->SetMode(data::TConnectMode::cmShareDenyNone);
  table = new data::TADOTable(&owner);
  table->SetConnection(connection);
  table->SetCursorType(data::TCursorType::ctStatic);
  table->SetTableName(QStringLiteral("訂貨主檔"));
  orderNumber = AddField<data::TAutoIncField>(*this, QStringLiteral("訂單號碼"));
  orderNumber->SetReadOnly(true);
  employeeNumber = AddField<data::TIntegerField>(*this, QStringLiteral("員工編號"));
  orderDate = AddField<data::TDateTimeField>(*this, QStringLiteral("訂單日期"));
  freight = AddField<data::TBCDField>(*this, QStringLiteral("運費"));
  freight->SetPrecision(19);
  shipName = AddField<data::TWideStringField>(*this, QStringLiteral("收貨人"), 40);
  shipAddress = AddField<data::TWideStringField>(*this, QStringLiteral("送貨地址"), 60);
}

// Fills the fields only: putting the table into edit mode before and posting after are left to the
// caller. The version must fit in an int.
void WriteVersion(OrdersTable& orders, qint64 version) {
  orders.employeeNumber->SetAsInteger(static_cast<int>(version));
  orders.orderDate->SetAsFloat(OrderDays(version));
  orders.freight->SetAsFloat(Freight(version));
  orders.shipName->SetAsString(ShipName(version));
  orders.shipAddress->SetAsString(ShipAddress(version));
}

std::optional<qint64> VersionOf(const StoredOrder& order) {
  // The employee number holds the version unscaled, so it names the version that the other columns
  // must match. With employee number 5 the freight must be 1.25; a freight of 1.0 belongs to
  // version 4 and gives nothing.
  const qint64 version = order.employeeNumber;
  if (order.freight != Freight(version) || order.shipName != ShipName(version) ||
      order.shipAddress != ShipAddress(version) || order.orderDate != StoredOrderDate(version)) {
    return std::nullopt;
  }
  return version;
}

QString VersionAssignments(qint64 version) {
  // There is no WHERE clause; the caller decides which rows the assignments reach.
  return QStringLiteral(
             "\"員工編號\" = %1, \"訂單日期\" = '%2', \"運費\" = %3, \"收貨人\" = '%4', "
             "\"送貨地址\" = '%5'")
      .arg(version)
      .arg(StoredOrderDate(version))
      .arg(Freight(version))
      .arg(ShipName(version), ShipAddress(version));
}
