/*
 * Checks how a navigator bar places its buttons, what screen readers learn from them, and that a
 * click moves the record without taking the focus. The fixture opens a three-record orders table
 * in a shown window, with a 688 by 25 bar along the top, so a test starts on the first record.
 * Tests that need another width or button set change the fixture's navigator, which is built anew
 * for each test.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "DBNavigatorTest.h"
#include "controls/DBEdit.h"

namespace {

using controls::TButtonSet;
using controls::TNavigateBtn;

const TButtonSet kOrderDetailsButtons = {
    TNavigateBtn::nbFirst,  TNavigateBtn::nbPrior, TNavigateBtn::nbNext, TNavigateBtn::nbLast,
    TNavigateBtn::nbDelete, TNavigateBtn::nbEdit,  TNavigateBtn::nbPost, TNavigateBtn::nbCancel};

class NavigatorLayout : public test_support::OrdersNavigatorTest {
 protected:
  // With three records, Next and Last are enabled at the start, and a click on Next has a record
  // to move to.
  NavigatorLayout() : OrdersNavigatorTest(3) {}
};

TEST_F(NavigatorLayout, EightButtonsShareA304PixelBarAt38Each) {
  navigator.SetBounds(16, 176, 304, 25);
  navigator.SetVisibleButtons(kOrderDetailsButtons);

  // The left edge advances only past shown buttons, so a hidden one must leave no gap: eight times
  // 38 gives exactly 304.
  int expectedLeft = 0;
  for (TNavigateBtn kind : controls::AllNavigateButtons) {
    QAbstractButton* button = navigator.Button(kind);
    const std::string name = controls::NavigateButtonName(kind).toStdString();
    if (!kOrderDetailsButtons.count(kind)) {
      EXPECT_FALSE(button->isVisibleTo(&window)) << name;
      continue;
    }
    EXPECT_TRUE(button->isVisibleTo(&window)) << name;
    EXPECT_EQ(button->geometry(), QRect(expectedLeft, 0, 38, 25)) << name;
    expectedLeft += 38;
  }
}

TEST_F(NavigatorLayout, TenButtonsFillABarThatDoesNotDivideEvenly) {
  int expectedLeft = 0;
  for (TNavigateBtn kind : controls::AllNavigateButtons) {
    const QRect geometry = navigator.Button(kind)->geometry();
    const std::string name = controls::NavigateButtonName(kind).toStdString();
    // 688 over ten buttons is 68.8, so widths have to mix 68 and 69, for example eight of 69 and
    // two of 68.
    EXPECT_EQ(geometry.left(), expectedLeft) << name;
    EXPECT_GE(geometry.width(), 68) << name;
    EXPECT_LE(geometry.width(), 69) << name;
    // QRect::right() is left + width - 1, so adding 1 gives the edge where the next button must
    // start.
    expectedLeft = geometry.right() + 1;
  }
  EXPECT_EQ(expectedLeft, 688);
}

TEST_F(NavigatorLayout, ScreenReadersSeeNamedPushButtonsWithTheirEnabledState) {
  for (TNavigateBtn kind : controls::AllNavigateButtons) {
    QAccessibleInterface* accessible =
        QAccessible::queryAccessibleInterface(navigator.Button(kind));
    const QString name = controls::NavigateButtonName(kind);
    ASSERT_NE(accessible, nullptr) << name.toStdString();
    EXPECT_EQ(accessible->role(), QAccessible::PushButton) << name.toStdString();
    EXPECT_EQ(accessible->text(QAccessible::Name), name);
    // Right after opening the data set is at its beginning: First and Prior are disabled.
    const bool atBeginning = kind == TNavigateBtn::nbFirst || kind == TNavigateBtn::nbPrior ||
                             kind == TNavigateBtn::nbPost || kind == TNavigateBtn::nbCancel;
    // The flag also covers Post and Cancel, which are disabled because no edit is pending, not
    // because of the position.
    EXPECT_EQ(accessible->state().disabled, atBeginning) << name.toStdString();
  }
}

TEST_F(NavigatorLayout, ClickingAButtonLeavesTheFocusWhereItWas) {
  auto& edit = window.AddControl<controls::TDBEdit>(16, 32, 134, 21);
  edit.SetDataSource(&source);
  edit.SetDataField(QStringLiteral("客戶編號"));
  window.ShowActive();
  edit.setFocus();
  // The focus rests on the inner text box, not on the edit control itself, so later checks compare
  // with TextBox().
  ASSERT_EQ(QApplication::focusWidget(), edit.TextBox());

  QTest::mouseClick(navigator.Button(TNavigateBtn::nbNext), Qt::LeftButton);

  EXPECT_EQ(table.RecNo(), 2);
  EXPECT_EQ(QApplication::focusWidget(), edit.TextBox());
  EXPECT_EQ(edit.Text(), QStringLiteral("C0002"));
  EXPECT_EQ(navigator.focusPolicy(), Qt::NoFocus);
  for (TNavigateBtn kind : controls::AllNavigateButtons) {
    EXPECT_EQ(navigator.Button(kind)->focusPolicy(), Qt::NoFocus);
    EXPECT_TRUE(navigator.Button(kind)->toolTip().isEmpty());
  }
}

}  // namespace
