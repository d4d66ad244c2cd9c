#pragma once

#include <QString>
#include <memory>
#include <string>

#include "db/Connection.h"

// A database of one engine for a test that runs on every engine: an SQLite file, or a schema on
// the throwaway PostgreSQL server. Statements given to it run through a raw connection of its own,
// which plays the other user of the same database.
class EngineDatabase {
 public:
  virtual ~EngineDatabase() = default;

  virtual QString connectionString() const = 0;
  // Runs statements; a failure throws std::runtime_error, which fails the test.
  virtual void execute(const QString& sql) = 0;
  // The first column of the first row as text, "NULL" for null.
  virtual QString queryText(const QString& sql) = 0;

  // The orders table (numbered from 10248 on: 10248 VINET, 10249 TOMSP, 10250 HANAR) and the lines
  // table with three lines, in the engine's own column types.
  virtual void createOrderTables() = 0;

  std::unique_ptr<db::Connection> connect() const { return db::OpenConnection(connectionString()); }
};

enum class Engine { Sqlite, Postgres };

std::unique_ptr<EngineDatabase> MakeEngineDatabase(Engine engine);

// Names a test case after its engine.
std::string EngineName(Engine engine);
