// What a screen reader finds and does in the program's windows: the blocked orders window while
// the order-details window is modal, and the action of a grid row.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <vector>

#include "ProgramWindowsTest.h"
#include "TestSupport.h"
#include "Unit1.h"
#include "Unit2.h"
#include "controls/DBGrid.h"
#include "controls/DBNavigator.h"
#include "data/ADOQuery.h"
#include "data/ADOTable.h"
#include "data/Field.h"
#include "data/Parameters.h"

namespace app_test {
namespace {

using controls::TNavigateBtn;

// Throws instead of returning null, so callers can chain calls on the result without a check of
// their own. Qt keeps the interface, so a caller must not delete it.
QAccessibleInterface& accessibleOf(QObject* object) {
  QAccessibleInterface* found = QAccessible::queryAccessibleInterface(object);
  if (!found) throw std::runtime_error("no accessible interface");
  return *found;
}

// Rows and columns count from zero and leave the titles out: row 1 is the second order. The cell
// must exist, as the pointer is dereferenced at once.
QAccessibleInterface& gridCell(int row, int column) {
  return *accessibleOf(Form1->DBGrid1).tableInterface()->cellAt(row, column);
}

// Read from the record the orders table stands on, so a test sees whether the cursor itself moved
// and not just what the grid draws.
int currentOrder() {
  return Form1->ADOTable1->FieldByName(QStringLiteral("訂單號碼"))->AsInteger();
}

// The order number given to the details query as its parameter. It tells which order was asked
// for, whatever lines the query returns.
int queriedOrder() {
  return Form2->ADOQuery1->Parameters().ParamByName(QStringLiteral("OrderNumber"))->Value().toInt();
}

using ScreenReaderTest = ProgramWindowsTest;

// Form1's interfaces that a blocked orders window must report not sensitive.
std::vector<std::pair<QString, QObject*>> ordersWindowParts() {
  // Each name is used only in failure messages. Every object here must be a widget, because the
  // test below casts it to QWidget without a check.
  std::vector<std::pair<QString, QObject*>> parts = {
      {"Form1", Form1}, {"DBGrid1", Form1->DBGrid1}, {"DBNavigator1", Form1->DBNavigator1}};
  for (TNavigateBtn button : controls::AllNavigateButtons) {
    parts.emplace_back(controls::NavigateButtonName(button), Form1->DBNavigator1->Button(button));
  }
  return parts;
}

TEST_F(ScreenReaderTest,
       WhileTheDetailsWindowIsModalTheOrdersWindowIsNotSensitiveButDrawnAsBefore) {
  // The starting state: none of these is disabled yet, so the disabled states found during the
  // drill-down come from the modal window.
  EXPECT_FALSE(accessibleOf(Form1).state().disabled);
  EXPECT_FALSE(accessibleOf(Form1->DBNavigator1->Button(TNavigateBtn::nbNext)).state().disabled);
  EXPECT_FALSE(gridCell(0, 1).state().disabled);

  // Row 1 holds order 2. The lambda runs inside Form2's modal loop, and the assertion fails if
  // Form2 never showed, so the checks inside cannot be skipped unnoticed.
  ASSERT_TRUE(drillIntoRow(1, [&] {
    for (const auto& [name, object] : ordersWindowParts()) {
      EXPECT_TRUE(accessibleOf(object).state().disabled) << name.toStdString();
    }
    // Cells are reached through the grid's table interface and not as objects, so the loop above
    // does not cover them.
    EXPECT_TRUE(gridCell(0, 1).state().disabled);
    EXPECT_TRUE(accessibleOf(Form1->DBNavigator1->Button(TNavigateBtn::nbNext))
                    .actionInterface()
                    ->actionNames()
                    .isEmpty())
        << "a blocked button offers no press";
    // Nothing is greyed: the widgets themselves stay enabled.
    EXPECT_TRUE(Form1->isEnabled());
    EXPECT_TRUE(Form1->DBGrid1->isEnabled());
    EXPECT_TRUE(Form1->DBNavigator1->Button(TNavigateBtn::nbNext)->isEnabled());

    // The block must stop at the orders window: the modal window and its own navigator stay usable
    // to the reader.
    QAccessibleInterface& details = accessibleOf(Form2);
    EXPECT_TRUE(details.state().modal);
    EXPECT_FALSE(details.state().disabled);
    EXPECT_FALSE(accessibleOf(Form2->DBNavigator1).state().disabled);
    EXPECT_FALSE(
        accessibleOf(Form2->DBNavigator1->Button(TNavigateBtn::nbInsert)).state().disabled);
  }));

  // drillIntoRow has closed Form2 by now, so the modal state must be gone and the block on Form1
  // lifted with it.
  EXPECT_FALSE(accessibleOf(Form2).state().modal);
  for (const auto& [name, object] : ordersWindowParts()) {
    // As sensitive as the widget itself again (Post and Cancel are off while browsing).
    EXPECT_EQ(accessibleOf(object).state().disabled, !static_cast<QWidget*>(object)->isEnabled())
        << name.toStdString();
  }
}

// A listener hears what the grid and the bars are for; the captions stay as stored.
TEST_F(ScreenReaderTest, TheGridAndTheNavigatorBarsAreNamedForListeners) {
  QAccessibleInterface& grid = accessibleOf(Form1->DBGrid1);
  EXPECT_EQ(grid.text(QAccessible::Name), QStringLiteral("Orders"));
  // Only one word is looked for, so the description can be reworded as long as it still speaks of
  // orders.
  EXPECT_TRUE(grid.text(QAccessible::Description).contains(QStringLiteral("order")));
  for (controls::TDBNavigator* navigator : {Form1->DBNavigator1, Form2->DBNavigator1}) {
    QAccessibleInterface& bar = accessibleOf(navigator);
    EXPECT_EQ(bar.text(QAccessible::Name), QStringLiteral("Record navigator"));
    EXPECT_FALSE(bar.text(QAccessible::Description).isEmpty());
  }
  // The accessible names given to the grid and the bars must not spread to the windows: Form1 is
  // still read by its caption.
  EXPECT_EQ(accessibleOf(Form1).text(QAccessible::Name), QStringLiteral("Form1"));
  EXPECT_EQ(Form1->windowTitle(), QStringLiteral("Form1"));
  EXPECT_EQ(Form2->windowTitle(), QStringLiteral("Form2"));
}

// The role follows how the window is shown, not which window it is: Form2 is a plain window
// before, a dialog inside the modal loop and a plain window again once closed. Form1 keeps its
// role throughout.
TEST_F(ScreenReaderTest, TheDetailsWindowIsADialogWhileItIsShownModally) {
  EXPECT_EQ(accessibleOf(Form1).role(), QAccessible::Window);
  EXPECT_EQ(accessibleOf(Form2).role(), QAccessible::Window);
  ASSERT_TRUE(drillIntoRow(1, [&] {
    EXPECT_EQ(accessibleOf(Form2).role(), QAccessible::Dialog);
    EXPECT_EQ(accessibleOf(Form2).text(QAccessible::Name), QStringLiteral("Form2"));
    EXPECT_EQ(accessibleOf(Form1).role(), QAccessible::Window);
  }));
  EXPECT_EQ(accessibleOf(Form2).role(), QAccessible::Window);
}

TEST_F(ScreenReaderTest, ANavigatorButtonIsAPushButtonPressedByItsAction) {
  QAbstractButton* next = Form1->DBNavigator1->Button(TNavigateBtn::nbNext);
  QAccessibleInterface& button = accessibleOf(next);
  EXPECT_EQ(button.role(), QAccessible::Button);
  EXPECT_EQ(button.text(QAccessible::Name), QStringLiteral("Next"));
  ASSERT_TRUE(button.actionInterface());
  ASSERT_TRUE(
      button.actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
  // The known orders are numbered 1, 2, 3, so one step forward from order 1 gives 2, which is
  // before + 1. QTRY_COMPARE keeps processing events, so the press may take effect after doAction
  // has returned.
  const int before = currentOrder();
  button.actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  QTRY_COMPARE(currentOrder(), before + 1);
}

// Each row that holds an order offers "activate", which does what a double-click on the row does:
// the row's order becomes current and its lines are shown. Titles and blank rows offer nothing.
TEST_F(ScreenReaderTest, ARowsActivateActionMakesItCurrentAndShowsItsLines) {
  // Starting on order 1 matters: finding order 2 current at the end then proves that the action
  // moved the record.
  ASSERT_EQ(currentOrder(), 1);
  QAccessibleInterface& title = *accessibleOf(Form1->DBGrid1).child(0);
  ASSERT_EQ(title.role(), QAccessible::ColumnHeader);
  EXPECT_TRUE(!title.actionInterface() || title.actionInterface()->actionNames().isEmpty());

  // Row 1 holds order 2. A cell away from the first column is used, as the action belongs to the
  // row and not to one cell.
  QAccessibleActionInterface* action = gridCell(1, 3).actionInterface();
  ASSERT_NE(action, nullptr);
  EXPECT_EQ(action->actionNames(), QStringList{QStringLiteral("activate")});

  bool shown = false;
  int shownOrder = 0;
  // Form2's modal loop holds up the test's own code until the window closes, so the checks and the
  // closing have to run from a timer that fires inside that loop.
  QTimer poll;
  poll.setInterval(5);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (!Form2->IsModalShowing() || !Form2->isVisible()) return;
    // Stopped before the window is closed, so that no later tick repeats these steps. The order is
    // read while Form2 is still open.
    poll.stop();
    shown = true;
    shownOrder = queriedOrder();
    Form2->Close();
  });
  poll.start();
  // If doAction opened Form2 directly, the modal loop would run inside this call, the timer would
  // fire there and `shown` would already be true on return. The action may therefore only schedule
  // the drill-down, which starts once QTRY_VERIFY processes events.
  action->doAction(QStringLiteral("activate"));
  EXPECT_FALSE(shown) << "the reader's request is answered before the window shows";
  QTRY_VERIFY(shown);
  EXPECT_EQ(shownOrder, 2);
  EXPECT_EQ(currentOrder(), 2);
}

using ScreenReaderWithoutOrdersTest = ProgramWindowsWithoutOrdersTest;

// With no orders the grid still has a row 0, so the cell exists, but there is no order to
// activate. Having no action interface and having one without names both count as offering
// nothing.
TEST_F(ScreenReaderWithoutOrdersTest, TheBlankRowOffersNoAction) {
  QAccessibleInterface& cell = gridCell(0, 0);
  EXPECT_TRUE(!cell.actionInterface() || cell.actionInterface()->actionNames().isEmpty());
}

}  // namespace
}  // namespace app_test
