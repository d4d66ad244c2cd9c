#pragma once

#include <QString>
#include <memory>

#include "EngineDatabase.h"

// The shared database of one engine (see EngineDatabase) with the calls these tests make: a
// failing statement fails the test that asked for it instead of throwing.
class TestDatabase {
 public:
  explicit TestDatabase(Engine engine = Engine::Sqlite);

  Engine engine() const { return database_->engine(); }
  EngineDatabase& shared() { return *database_; }
  // What a window definition would store to reach this database.
  QString connectionString() const { return database_->connectionString(); }

  // Runs statements; a failure fails the test that asked for them.
  void exec(const QString& sql);
  // The first column of the first row, as a number (a truth value as 1 or 0); 0 when there is
  // none.
  qint64 number(const QString& sql);
  QString text(const QString& sql);

 private:
  std::unique_ptr<EngineDatabase> database_;
};

// The orders table and the order-lines table with the columns the windows bind, empty, in the
// engine's own column types.
void CreateOrderTables(TestDatabase& database);
