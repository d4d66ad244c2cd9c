#include <gtest/gtest.h>

#include <QApplication>

// The real windows need a running application object; on the offscreen platform they need no
// display, also when the test list is read before the tests run. Each test builds its own
// program-wide application object, which makes the database layer ready as the program does.
int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
