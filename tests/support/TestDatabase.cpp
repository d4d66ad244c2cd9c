/*
 * Builds order tables with predictable contents in a SQLite file inside a temporary folder. The
 * free functions work on any SqliteFile, and TestDatabase applies them to its own. An orders table
 * must exist before a view is made over it, and the details table before a line is added.
 */
#include "TestDatabase.h"

#include <stdexcept>

namespace test_support {

void createOrdersTable(const SqliteFile& file, int orderCount) {
  file.execute(QStringLiteral(
      "CREATE TABLE \"訂貨主檔\" (\"訂單號碼\" INTEGER PRIMARY KEY AUTOINCREMENT, "
      "\"客戶編號\" NVARCHAR(5), \"員工編號\" INTEGER, \"訂單日期\" DATETIME, "
      "\"要貨日期\" DATETIME, \"送貨日期\" DATETIME, \"送貨方式\" INTEGER, \"運費\" CURRENCY, "
      "\"收貨人\" NVARCHAR(40), \"送貨地址\" NVARCHAR(60), \"送貨城市\" NVARCHAR(15), "
      "\"送貨行政區\" NVARCHAR(15), \"送貨郵遞區號\" NVARCHAR(10), \"送貨國家地區\" "
      "NVARCHAR(15))"));
  // The recursive query yields number 1 before it tests the limit, so a count of 0 would still
  // insert an order. Values follow from the number: order 1 gets C0001, employee 2 (1 % 9 + 1),
  // shipping method 2 and freight 1.25. The omitted 送貨日期 stays null.
  if (orderCount <= 0) return;
  // One statement for every row keeps large tables quick to make.
  file.execute(
      QStringLiteral(
          "WITH RECURSIVE counter(number) AS (SELECT 1 UNION ALL SELECT number + 1 FROM "
          "counter WHERE number < %1) "
          "INSERT INTO \"訂貨主檔\" (\"客戶編號\", \"員工編號\", \"訂單日期\", \"要貨日期\", "
          "\"送貨方式\", \"運費\", \"收貨人\", \"送貨地址\", \"送貨城市\", \"送貨行政區\", "
          "\"送貨郵遞區號\", \"送貨國家地區\") "
          "SELECT printf('C%04d', number), number % 9 + 1, '1996-07-04', "
          "'1996-08-01 10:30:00', number % 3 + 1, number * 1.25, '王小明' || number, "
          "'中山路 ' || number || ' 號', '台北市', '中正區', '100', '台灣' FROM counter")
          .arg(orderCount));
}

void createOrderDetailsTable(const SqliteFile& file) {
  file.execute(QStringLiteral(
      "CREATE TABLE \"訂貨明細\" (\"訂單號碼\" INTEGER NOT NULL, \"產品編號\" INTEGER NOT NULL, "
      "\"單價\" CURRENCY, \"數量\" SMALLINT, \"折扣\" SINGLE, "
      "PRIMARY KEY (\"訂單號碼\", \"產品編號\"))"));
}

// file_ takes its path from folder_, so folder_ must stay declared first.
TestDatabase::TestDatabase() : file_(folder_.filePath(QStringLiteral("orders.mdb"))) {
  if (!folder_.isValid()) throw std::runtime_error("cannot make a temporary folder");
  file_.create();
}

QString TestDatabase::connectionString() const {
  return QStringLiteral(
             "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=%1;Persist Security Info=False")
      .arg(path());
}

int TestDatabase::rowCount(const QString& tableName) const {
  return scalar(QStringLiteral("SELECT count(*) FROM ") + quotedIdentifier(tableName)).toInt();
}

void TestDatabase::createOrdersView(const QString& viewName) const {
  execute(QStringLiteral("CREATE VIEW %1 AS SELECT * FROM \"訂貨主檔\"")
              .arg(quotedIdentifier(viewName)));
}

// The INSERT names no columns, so the values must keep the order of the CREATE TABLE. A discount
// of 0.15 is stored as about 0.150000006. A second line with the same order and product breaks the
// primary key and throws.
void TestDatabase::addOrderLine(int orderNumber, int productNumber, const QString& unitPrice,
                                int quantity, double discount) const {
  // The price is bound as text: the column's numeric affinity stores it as an exact number where
  // it can. The discount is stored as the float nearest to it.
  file_.execute(QStringLiteral("INSERT INTO \"訂貨明細\" VALUES (?, ?, ?, ?, ?)"),
                {orderNumber, productNumber, unitPrice, quantity,
                 static_cast<double>(static_cast<float>(discount))});
}

}  // namespace test_support
