/*
 * Checks that a label sizes itself to its caption and font, gives its box an accessible name, and
 * stays out of mouse and keyboard handling. The fixture pairs two labels with two edit boxes
 * through SetFocusControl. The boxes get no data source, since only captions, geometry and focus
 * matter here. Tests about focus call ShowActive first and park the focus in the second box, so
 * that a jump to the first one would show.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>

#include "TestDatabase.h"
#include "TestDatabaseWindow.h"
#include "controls/DBEdit.h"
#include "controls/Label.h"

namespace {

using test_support::TestDatabase;
using test_support::TestDatabaseWindow;

// Counts the mouse presses that reach the window behind the controls.
class PressCounter : public QObject {
 public:
  int count = 0;

 protected:
  // Installed on the window, this sees only events delivered to the window itself, so a press
  // counts only if the label let it through. Returning false lets the event go on as usual.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonPress) ++count;
    return false;
  }
};

// Two captioned boxes, as in the order-details window.
class Labels : public testing::Test {
 protected:
  Labels() {
    firstLabel.SetCaption(QStringLiteral("訂單號碼"));
    firstLabel.SetFocusControl(&firstBox);
    secondLabel.SetCaption(QStringLiteral("數量"));
    secondLabel.SetFocusControl(&secondBox);
  }

  // A label as a window definition builds it: stored size first, then the caption.
  void load(controls::TLabel& label, const QString& caption) {
    // Each load puts back the stored 48 by 13, so a second caption is measured from the same start
    // as the first.
    label.BeginLoading();
    label.SetBounds(16, 16, 48, 13);
    label.SetCaption(caption);
    label.Loaded();
  }

  TestDatabase database;
  TestDatabaseWindow window{database};
  // The window owns these controls and the members are only references. They must stay declared
  // after window, and window after database, because members are initialized in that order.
  controls::TDBEdit& firstBox = window.AddControl<controls::TDBEdit>(16, 32, 134, 21);
  controls::TDBEdit& secondBox = window.AddControl<controls::TDBEdit>(16, 136, 134, 21);
  controls::TLabel& firstLabel = window.AddControl<controls::TLabel>(16, 16, 48, 13);
  controls::TLabel& secondLabel = window.AddControl<controls::TLabel>(16, 120, 24, 13);
};

TEST_F(Labels, AreSizedToTheirText) {
  // Measuring with the label's own font keeps the expectations valid whatever font the platform
  // supplies.
  const QFontMetrics metrics(firstLabel.font());
  load(firstLabel, QStringLiteral("訂單號碼"));
  const int fourCharacters = firstLabel.width();
  EXPECT_GE(fourCharacters, metrics.horizontalAdvance(QStringLiteral("訂單號碼")));
  EXPECT_EQ(firstLabel.height(), metrics.height());

  load(firstLabel, QStringLiteral("單價"));
  EXPECT_LT(firstLabel.width(), fourCharacters);
  EXPECT_GE(firstLabel.width(), metrics.horizontalAdvance(QStringLiteral("單價")));
  EXPECT_EQ(firstLabel.pos(), QPoint(16, 16));
}

TEST_F(Labels, FollowTheirFont) {
  load(firstLabel, QStringLiteral("單價"));
  const QSize smallSize = firstLabel.size();
  forms::TFont bigger;
  bigger.Height = -22;
  // The label is not loaded again, so the growth must come from SetFont alone.
  firstLabel.SetFont(bigger);
  EXPECT_GT(firstLabel.width(), smallSize.width());
  EXPECT_GT(firstLabel.height(), smallSize.height());
}

TEST_F(Labels, NameTheBoxTheyDescribe) {
  QAccessibleInterface* box = QAccessible::queryAccessibleInterface(secondBox.TextBox());
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->role(), QAccessible::EditableText);
  EXPECT_EQ(box->text(QAccessible::Name), QStringLiteral("數量"));
  // The interface was fetched before this change, so the name must follow the caption and not be
  // fixed when the two were linked.
  secondLabel.SetCaption(QStringLiteral("折扣"));
  EXPECT_EQ(box->text(QAccessible::Name), QStringLiteral("折扣"));
}

TEST_F(Labels, IgnoreClicks) {
  PressCounter presses;
  window.installEventFilter(&presses);
  window.ShowActive();
  secondBox.setFocus();

  // The clicked label belongs to the first box while the focus is in the second; passing the focus
  // on would fail the check below.
  QTest::mouseClick(&firstLabel, Qt::LeftButton);
  QTest::mouseDClick(&firstLabel, Qt::LeftButton);

  EXPECT_EQ(QApplication::focusWidget(), secondBox.TextBox());
  EXPECT_EQ(presses.count, 0);
}

TEST_F(Labels, ShowAnAmpersandAsWrittenAndGiveAltNoWayToTheirBox) {
  load(firstLabel, QStringLiteral("訂單號碼(&O)"));
  window.ShowActive();
  secondBox.setFocus();

  // In a QLabel with a buddy, "&O" would make Alt+O a shortcut to that buddy. Here the key must
  // leave the focus alone.
  QTest::keyClick(secondBox.TextBox(), Qt::Key_O, Qt::AltModifier);

  EXPECT_EQ(QApplication::focusWidget(), secondBox.TextBox());
  const QLabel* text = firstLabel.findChild<QLabel*>();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text(), QStringLiteral("訂單號碼(&O)"));
  EXPECT_EQ(text->textFormat(), Qt::PlainText);
  EXPECT_EQ(firstLabel.focusPolicy(), Qt::NoFocus);
}

}  // namespace
