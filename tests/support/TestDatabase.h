#pragma once

#include <QString>
#include <QTemporaryDir>
#include <QVariant>

#include "SqliteFile.h"

namespace test_support {

// The orders table `訂貨主檔` with its fourteen columns, holding `orderCount` orders numbered
// 1, 2, ... by the database, each with a customer code "C" + four digits of its number.
void createOrdersTable(const SqliteFile& file, int orderCount);
// The order-details table `訂貨明細` with its five columns and no lines.
void createOrderDetailsTable(const SqliteFile& file);

// A real SQLite database file in a temporary folder, made and read through raw sqlite3
// connections of its own (see SqliteFile), so that a test can check what the program's data layer
// really stored.
class TestDatabase {
 public:
  // An empty database file.
  TestDatabase();

  const QString& path() const { return file_.path(); }
  // The connection string the program's connection component takes for this file.
  QString connectionString() const;

  void execute(const QString& sql) const { file_.execute(sql); }
  // The first column of the first row; a null QVariant when there is no row or the value is null.
  QVariant scalar(const QString& sql) const { return file_.scalar(sql); }
  int rowCount(const QString& tableName) const;

  // See the free functions of the same names.
  void createOrdersTable(int orderCount) const {
    test_support::createOrdersTable(file_, orderCount);
  }
  // A view over the orders table with the same columns: rows that cannot be written back.
  void createOrdersView(const QString& viewName) const;
  void createOrderDetailsTable() const { test_support::createOrderDetailsTable(file_); }
  // A line of the order-details table; the discount is stored as the float nearest to it.
  void addOrderLine(int orderNumber, int productNumber, const QString& unitPrice, int quantity,
                    double discount) const;

 private:
  QTemporaryDir folder_;
  SqliteFile file_;  // the database file inside folder_
};

}  // namespace test_support
