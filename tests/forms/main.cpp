#include <gtest/gtest.h>

#include <QApplication>

#include "TestComponents.h"

// Window tests need a running application object; the offscreen platform needs no display.
int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  application.setQuitOnLastWindowClosed(false);
  RegisterTestClasses();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
