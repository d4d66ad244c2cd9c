#include <gtest/gtest.h>

#include <QApplication>

#include "db/Connection.h"

// Widget tests need a running application object; the test command chooses the offscreen
// platform, so no display is needed. The database layer is made ready as the program makes it.
int main(int argc, char** argv) {
  QApplication application(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  db::InitializeDatabaseLayer();
  const int result = RUN_ALL_TESTS();
  db::ShutdownDatabaseLayer();
  return result;
}
