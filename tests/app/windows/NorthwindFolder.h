#pragma once

#include <QString>
#include <QTemporaryDir>
#include <QVariant>

#include "SqliteFile.h"

namespace app_test {

// A temporary working folder for the program's windows. It can hold a small `Northwind.mdb` with
// known orders, made and read back through raw sqlite3 connections of its own (see
// test_support::SqliteFile), so that a test sees what the program really stored.
class NorthwindFolder {
 public:
  // Known orders, numbered by the database: the first has three lines, the second one line, the
  // third none.
  static constexpr int OrderWithThreeLines = 1;
  static constexpr int OrderWithOneLine = 2;
  static constexpr int OrderWithoutLines = 3;

  // An empty folder, without a database file.
  NorthwindFolder();

  QString path() const { return folder_.path(); }
  // Makes `Northwind.mdb` with the two tables and the known orders and lines.
  void makeDatabase() const;

  void execute(const QString& sql) const { database_.execute(sql); }
  // The first column of the first row; a null QVariant when there is no row or the value is null.
  QVariant scalar(const QString& sql) const { return database_.scalar(sql); }
  // The lines of one order in the file, each as "product|unit price|quantity|discount", by
  // product.
  QStringList storedLines(int orderNumber) const;

 private:
  QTemporaryDir folder_;
  test_support::SqliteFile database_;  // `Northwind.mdb` inside folder_
};

}  // namespace app_test
