/*
 * Builds a small order database in a temporary folder and reads its lines back as text. Tables
 * come first, then the fixed rows, whose order numbers the database assigns; the class's order
 * constants rely on these being the first orders inserted.
 */
#include "NorthwindFolder.h"

#include <QDir>
#include <stdexcept>

#include "TestDatabase.h"

namespace app_test {

namespace {

// The lines' index and three orders; prices and discounts are exact in binary so that their texts
// are unambiguous.
constexpr const char* knownRows =
    "CREATE INDEX \"訂貨明細_訂單號碼\" ON \"訂貨明細\" (\"訂單號碼\");"
    "INSERT INTO \"訂貨主檔\" (\"客戶編號\", \"員工編號\", \"訂單日期\", \"運費\", \"收貨人\") "
    "VALUES ('VINET', 5, '1996-07-04', 32.5, '陳大文'), ('TOMSP', 6, '1996-07-05', 11.25, "
    "'林美玲'), ('HANAR', 4, '1996-07-08', 65, '張志明');"
    "INSERT INTO \"訂貨明細\" VALUES (1, 11, 14, 12, 0), (1, 42, 9.5, 10, 0), "
    "(1, 72, 34.75, 5, 0.25), (2, 14, 18.5, 9, 0.5);";

}  // namespace

// The path can use folder_ because that member is declared, and so initialized, before database_.
NorthwindFolder::NorthwindFolder()
    : database_(QDir(folder_.path()).filePath(QStringLiteral("Northwind.mdb"))) {
  if (!folder_.isValid()) throw std::runtime_error("cannot make a temporary folder");
}

void NorthwindFolder::makeDatabase() const {
  database_.create();
  test_support::createOrdersTable(database_, 0);
  test_support::createOrderDetailsTable(database_);
  execute(QString::fromUtf8(knownRows));
}

QStringList NorthwindFolder::storedLines(int orderNumber) const {
  // Sorting by product gives tests a fixed order to compare with. Order 2 yields the single text
  // "14|18.5|9|0.5".
  const QList<QVariantList> rows = database_.textRows(
      QStringLiteral("SELECT \"產品編號\", \"單價\", \"數量\", \"折扣\" FROM \"訂貨明細\" "
                     "WHERE \"訂單號碼\" = ? ORDER BY \"產品編號\""),
      {orderNumber});
  QStringList lines;
  for (const QVariantList& row : rows) {
    QStringList columns;
    for (const QVariant& value : row) {
      // A stored null is spelled out to tell it from an empty text.
      columns << (value.isNull() ? QStringLiteral("null") : value.toString());
    }
    lines << columns.join(QLatin1Char('|'));
  }
  return lines;
}

}  // namespace app_test
