#include <gtest/gtest.h>

#include <QApplication>

// Widget tests need a running application object; the test command chooses the offscreen
// platform, so no display is needed.
int main(int argc, char** argv) {
  QApplication application(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
