#include <gtest/gtest.h>

#include <QtGlobal>

#include "GoogleTestSupport.h"
#include "db/api/Connection.h"

namespace {

// The whole-program test reaches the fatal start-up path through this variable.
TEST(DatabaseLayer, ReportsFailureWhenTheTestSeamAsksAndReadinessOtherwise) {
  qputenv("ORDERS_TEST_DATABASE_LAYER_UNAVAILABLE", "1");
  EXPECT_FALSE(db::InitializeDatabaseLayer());
  EXPECT_FALSE(db::DatabaseLayerReady());
  qunsetenv("ORDERS_TEST_DATABASE_LAYER_UNAVAILABLE");

  EXPECT_TRUE(db::InitializeDatabaseLayer());
  EXPECT_TRUE(db::DatabaseLayerReady());
  db::ShutdownDatabaseLayer();
  EXPECT_FALSE(db::DatabaseLayerReady());
  db::ShutdownDatabaseLayer();  // a second shutdown does nothing
}

}  // namespace
