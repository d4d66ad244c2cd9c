#pragma once

#include <QString>
#include <QTemporaryDir>
#include <memory>

struct sqlite3;

// A real SQLite file in a fresh temporary folder, reached through its own raw connection: the
// tests build their tables and rows with it, and use it as "another user" of the file.
class TestDatabase {
 public:
  TestDatabase();
  ~TestDatabase();

  QString path() const;
  // What a window definition would store to reach this file.
  QString connectionString() const;

  // Runs statements; a failure fails the test that asked for them.
  void exec(const QString& sql);
  // The first column of the first row, as a number; 0 when there is none.
  qint64 number(const QString& sql);
  QString text(const QString& sql);

 private:
  QTemporaryDir folder_;
  sqlite3* handle_ = nullptr;  // owned: closed in the destructor
};

// The orders table and the order-lines table with the columns the windows bind, empty.
void CreateOrderTables(TestDatabase& database);
