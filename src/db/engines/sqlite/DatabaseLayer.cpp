// Start-up and shutdown of the SQLite library for the whole process: the layer's own calls
// (api/Connection.h), so they stay in its namespace.
#include <sqlite3.h>

#include <QtGlobal>

#include "db/api/Connection.h"

namespace db {
namespace {

bool layerReady = false;

// Lets the whole-program test reach the fatal start-up path on a machine where SQLite works.
bool UnavailableForTest() {
  return qEnvironmentVariableIntValue("ORDERS_TEST_DATABASE_LAYER_UNAVAILABLE") == 1;
}

}  // namespace

bool InitializeDatabaseLayer() {
  if (UnavailableForTest()) return false;
  layerReady = sqlite3_initialize() == SQLITE_OK;
  return layerReady;
}

void ShutdownDatabaseLayer() {
  if (!layerReady) return;
  sqlite3_shutdown();
  layerReady = false;
}

bool DatabaseLayerReady() {
  return layerReady;
}

}  // namespace db
