#pragma once

#include <QString>
#include <QTemporaryDir>
#include <map>
#include <memory>

#include "EngineDatabase.h"
#include "OrdersTable.h"

namespace test_support {
class TestServer;
}

// The database a stress test writes, of either engine, made by the sample tool with every order
// of version 0: a file, or a schema of its own on the test server. A raw connection of its own
// reads what is stored.
class StressDatabase {
 public:
  StressDatabase(Engine engine, const QString& sampleTool, int orderCount);
  ~StressDatabase();

  Engine engine() const { return engine_; }
  // The connection string the program's processes use; on the server they go by
  // `applicationName`, so that their sessions can be found.
  QString connectionString(const QString& applicationName) const;
  // Every order, by order number.
  std::map<qint64, StoredOrder> storedOrders() const;
  // "ok" when the database finds itself sound (SQLite's integrity_check, and every line's order
  // exists; the server checks both itself), else its list of problems.
  QString integrityCheck() const;
  // Waits until the server has let go of every session of `applicationName` (those of a killed
  // process), ending any still there, so that none of their changes lands after a check.
  void endSessionsOf(const QString& applicationName) const;
  test_support::TestServer* server() const { return server_.get(); }

 private:
  Engine engine_;
  QTemporaryDir folder_;
  QString path_;  // the SQLite file
  std::unique_ptr<test_support::TestServer> server_;
};

// The engine a stress test runs on, from its command line ("sqlite" or "postgres").
Engine EngineNamed(const QString& name);
QString EngineArgument(Engine engine);
