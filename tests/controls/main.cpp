#include <gtest/gtest.h>

#include <QApplication>

#include "db/api/Connection.h"

// Widget tests need a running application object; on the offscreen platform they need no
// display, also when the test list is read before the tests run. The database layer is made ready
// as the program makes it.
int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  // A test's message box closing must not end the application.
  application.setQuitOnLastWindowClosed(false);
  testing::InitGoogleTest(&argc, argv);
  db::InitializeDatabaseLayer();
  const int result = RUN_ALL_TESTS();
  db::ShutdownDatabaseLayer();
  return result;
}
