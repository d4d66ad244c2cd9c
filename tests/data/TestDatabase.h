#pragma once

#include <QString>
#include <QTemporaryDir>
#include <memory>

#include "EngineDatabase.h"

struct sqlite3;
namespace test_support {
class TestServer;
}

// A real SQLite file in a fresh temporary folder, or a schema of its own on the throwaway
// PostgreSQL server, reached through its own raw connection: the tests build their tables and
// rows with it, and use it as "another user" of the database.
class TestDatabase {
 public:
  explicit TestDatabase(Engine engine = Engine::Sqlite);
  ~TestDatabase();

  Engine engine() const { return engine_; }

  QString path() const;
  // What a window definition would store to reach this file.
  QString connectionString() const;

  // Runs statements; a failure fails the test that asked for them.
  void exec(const QString& sql);
  // The first column of the first row, as a number (a truth value as 1 or 0); 0 when there is
  // none.
  qint64 number(const QString& sql);
  QString text(const QString& sql);

 private:
  Engine engine_;
  QTemporaryDir folder_;
  sqlite3* handle_ = nullptr;                         // owned: closed in the destructor
  std::unique_ptr<test_support::TestServer> server_;  // for the server engine
};

// The orders table and the order-lines table with the columns the windows bind, empty, in the
// engine's own column types.
void CreateOrderTables(TestDatabase& database);
