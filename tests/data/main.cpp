#include <gtest/gtest.h>

#include <QLocale>

#include "db/api/Connection.h"

// The data layer needs the database layer ready, as the program has it from start-up to exit.
int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // Texts that depend on the user's locale are checked against a known one unless a test picks
  // another.
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  db::InitializeDatabaseLayer();
  const int result = RUN_ALL_TESTS();
  db::ShutdownDatabaseLayer();
  return result;
}
