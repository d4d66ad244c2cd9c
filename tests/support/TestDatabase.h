#pragma once

#include <QString>
#include <QTemporaryDir>
#include <QVariant>

namespace test_support {

// A real SQLite database file in a temporary folder, made and read through a raw sqlite3
// connection of its own, so that a test can check what the program's data layer really stored.
// The raw connection is opened for each call and closed right after, so it never holds a lock
// while the program works on the file. Every failure throws std::runtime_error with the engine's
// text, which fails the test that caused it.
class TestDatabase {
 public:
  // An empty database file.
  TestDatabase();

  const QString& path() const { return path_; }
  // The connection string the program's connection component takes for this file.
  QString connectionString() const;

  void execute(const QString& sql) const;
  // The first column of the first row; a null QVariant when there is no row or the value is null.
  QVariant scalar(const QString& sql) const;
  int rowCount(const QString& tableName) const;

  // The orders table `訂貨主檔` with its fourteen columns, holding `orderCount` orders numbered
  // 1, 2, ... by the database, each with a customer code "C" + four digits of its number.
  void createOrdersTable(int orderCount) const;
  // A view over the orders table with the same columns: rows that cannot be written back.
  void createOrdersView(const QString& viewName) const;
  // The order-details table `訂貨明細` with its five columns and no lines.
  void createOrderDetailsTable() const;
  // A line of the order-details table; the discount is stored as the float nearest to it.
  void addOrderLine(int orderNumber, int productNumber, const QString& unitPrice, int quantity,
                    double discount) const;

 private:
  QTemporaryDir folder_;
  QString path_;  // absolute path of the database file inside folder_
};

}  // namespace test_support
