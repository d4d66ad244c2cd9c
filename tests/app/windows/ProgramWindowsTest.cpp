/*
 * Drives the program's two windows for the tests that derive from this fixture. SetUp enters the
 * prepared folder, arms the message box answerer and then builds the application object and both
 * forms, in that order; TearDown undoes it. A drill-down blocks inside the double-click while
 * Form2 is modal, so a timer started beforehand runs the test's callback from within that loop and
 * then closes the window. The remaining helpers read or operate Form2's boxes and navigator,
 * mostly from such a callback.
 */
#include "ProgramWindowsTest.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include "Unit1.h"
#include "Unit2.h"
#include "controls/DBEdit.h"
#include "controls/DBGrid.h"
#include "controls/DBNavigator.h"

namespace app_test {

using test_support::ModalBoxAnswerer;

void ProgramWindowsTest::SetUp() {
  prepareFolder();
  // The connection string names .\Northwind.mdb: the file is looked up in the working folder.
  previousFolder_ = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(folder.path()));
  // Set up before the forms are created, so a message box opened during their creation is already
  // answered.
  answerBoxesWith(ModalBoxAnswerer::Answer::PressEscape);

  application_ = std::make_unique<forms::TApplication>();
  forms::Application = application_.get();
  forms::Application->Initialize();
  forms::Application->CreateForm(Form1);
  forms::Application->CreateForm(Form2);
  ASSERT_NE(Form1, nullptr);
  ASSERT_NE(Form2, nullptr);
  Form1->Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Form1));
}

void ProgramWindowsTest::TearDown() {
  // The application goes first, while boxes_ can still answer a box that opens on the way down.
  application_.reset();
  forms::Application = nullptr;
  Form1 = nullptr;
  Form2 = nullptr;
  boxes_.reset();
  QDir::setCurrent(previousFolder_);
}

bool ProgramWindowsTest::doubleClickGrid(QPoint gridPoint,
                                         const std::function<void()>& whileShown) {
  bool shown = false;
  // Looks for Form2 from inside its modal loop, which the double-click enters.
  QTimer poll;
  poll.setInterval(5);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (!Form2->IsModalShowing() || !Form2->isVisible()) return;
    // Stopped before the callback, which runs the event loop itself and would otherwise let this
    // timer fire again inside it.
    poll.stop();
    shown = true;
    EXPECT_TRUE(QTest::qWaitForWindowExposed(Form2));
    if (whileShown) whileShown();
    // The callback may already have closed the window.
    if (Form2->isVisible()) Form2->Close();
  });
  poll.start();
  // Sent to the native window rather than to the grid, so Qt picks the receiving widget from the
  // position, which must therefore be in Form1's coordinates.
  QTest::mouseDClick(Form1->windowHandle(), Qt::LeftButton, {},
                     Form1->DBGrid1->mapTo(Form1, gridPoint));
  return shown;
}

bool ProgramWindowsTest::drillIntoRow(int displayRow, const std::function<void()>& whileShown) {
  return doubleClickGrid(rowPoint(displayRow), whileShown);
}

QPoint ProgramWindowsTest::rowPoint(int displayRow) const {
  return Form1->DBGrid1->DataCellRect(displayRow, 1).center();
}

controls::TDBEdit* ProgramWindowsTest::box(int number) const {
  controls::TDBEdit* const boxes[] = {Form2->DBEdit1, Form2->DBEdit2, Form2->DBEdit3,
                                      Form2->DBEdit4, Form2->DBEdit5};
  // Numbers start at 1, so box(1) is DBEdit1; a number outside 1 to 5 would read past the array.
  return boxes[number - 1];
}

QStringList ProgramWindowsTest::boxTexts() const {
  QStringList texts;
  for (int number = 1; number <= 5; ++number) texts << box(number)->TextBox()->text();
  return texts;
}

QStringList ProgramWindowsTest::enabledButtons() const {
  QStringList names;
  for (controls::TNavigateBtn button : controls::AllNavigateButtons) {
    QAbstractButton* widget = Form2->DBNavigator1->Button(button);
    // A child of a hidden window is not visible, so the list is empty while Form2 is hidden.
    if (widget->isVisible() && widget->isEnabled()) {
      names << controls::NavigateButtonName(button);
    }
  }
  return names;
}

void ProgramWindowsTest::clickButton(controls::TNavigateBtn button) const {
  QTest::mouseClick(Form2->DBNavigator1->Button(button), Qt::LeftButton);
}

void ProgramWindowsTest::retype(controls::TDBEdit* edit, const QString& text) const {
  QLineEdit* textBox = edit->TextBox();
  QTest::mouseClick(textBox, Qt::LeftButton);
  QTest::keyClick(textBox, Qt::Key_A, Qt::ControlModifier);
  // Deleting is a step of its own so that an empty text leaves the box empty: keyClicks then types
  // nothing.
  QTest::keyClick(textBox, Qt::Key_Delete);
  QTest::keyClicks(textBox, text);
}

void ProgramWindowsTest::answerBoxesWith(ModalBoxAnswerer::Answer answer) {
  boxes_.reset();
  boxes_.emplace(answer);
}

}  // namespace app_test
