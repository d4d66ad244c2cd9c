#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "ModalBoxAnswerer.h"
#include "NorthwindFolder.h"
#include "controls/DBNavigatorButtons.h"
#include "forms/Application.h"

namespace controls {
class TDBEdit;
}

namespace app_test {

// The program's two real windows, built as its start-up builds them: an application object, then
// Form1 (whose creation handler opens the orders table) and Form2, in a working folder that holds
// a Northwind.mdb with known orders. Form1 is shown; Form2 stays hidden until a drill-down.
//
// Every message box that opens is answered by `boxes` (Esc unless a test asks otherwise) and
// recorded, so a test never hangs on one and can check what was said.
class ProgramWindowsTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Fills the working folder before the windows are built: by default the known orders.
  virtual void prepareFolder() { folder.makeDatabase(); }

  // Double-clicks the grid at `gridPoint` as the window system delivers it. When the drill-down
  // shows Form2 modally, `whileShown` runs inside its modal loop, and Form2 is closed afterwards
  // as its close box closes it. Returns whether Form2 was shown.
  bool doubleClickGrid(QPoint gridPoint, const std::function<void()>& whileShown = {});
  // The same on the middle of the data row `displayRow` (rows hold orders 1, 2, 3).
  bool drillIntoRow(int displayRow, const std::function<void()>& whileShown = {});
  QPoint rowPoint(int displayRow) const;

  // The five boxes' texts, DBEdit1 to DBEdit5.
  QStringList boxTexts() const;
  controls::TDBEdit* box(int number) const;
  // The visible navigator buttons of Form2 that are enabled, by their names ("First", ...).
  QStringList enabledButtons() const;
  void clickButton(controls::TNavigateBtn button) const;
  // Clicks into a box and replaces its whole text by typing, as a user does.
  void retype(controls::TDBEdit* edit, const QString& text) const;

  // Answers with `answer` every box that opens from now on.
  void answerBoxesWith(test_support::ModalBoxAnswerer::Answer answer);
  int boxCount() const { return boxes_ ? boxes_->Count() : 0; }
  QStringList boxTextsShown() const { return boxes_ ? boxes_->Texts() : QStringList(); }

  NorthwindFolder folder;

 private:
  QString previousFolder_;
  std::unique_ptr<forms::TApplication> application_;
  std::optional<test_support::ModalBoxAnswerer> boxes_;
};

// The same windows in a folder without a database file: the orders table never opens.
class ProgramWindowsWithoutDatabaseTest : public ProgramWindowsTest {
 protected:
  void prepareFolder() override {}
};

// The same windows on a database whose orders table is empty.
class ProgramWindowsWithoutOrdersTest : public ProgramWindowsTest {
 protected:
  void prepareFolder() override {
    folder.makeDatabase();
    folder.execute(QStringLiteral("DELETE FROM \"訂貨主檔\""));
  }
};

}  // namespace app_test
