/*
 * Drives windows built from short definition texts and checks their destruction order, closing,
 * modal running, placement, scrolling, tab order and fonts. A test loads its window through the
 * fixture, acts on it as a user or the window system would, by closing, resizing or pressing keys,
 * and reads the result from Qt's own widget state. Layout is read after pending events have run,
 * since a resize takes effect through them.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <memory>

#include "TestComponents.h"
#include "forms/Form.h"

namespace {

class Form : public testing::Test {
 protected:
  // The log is one list for the whole process, so entries left by earlier tests must go.
  void SetUp() override { EventLog().clear(); }

  // The window has no owner component, so the returned pointer alone decides when it is destroyed.
  std::unique_ptr<TTestForm> load(const QString& text) {
    auto window = std::make_unique<TTestForm>(nullptr, "Test.dfm", text);
    window->LoadDefinition();
    return window;
  }
};

// Creation runs Connection, Grid, Table, Field, Navigator, Source. The controls go first in
// reverse, Navigator then Grid, and the rest follow in reverse. Field was created after the Table
// that contains it, so it goes before it.
TEST_F(Form, DestroysItsControlsFirstThenItsOtherComponentsLastCreatedFirst) {
  auto window = load(
      "object Form1: TTestForm\n"
      "  object Connection: TTestPart\n  end\n"
      "  object Grid: TTestControl\n  end\n"
      "  object Table: TTestPart\n    object Field: TTestPart\n    end\n  end\n"
      "  object Navigator: TTestControl\n  end\n"
      "  object Source: TTestPart\n  end\n"
      "end\n");
  // Drops what loading wrote, so that only the destruction is compared.
  EventLog().clear();
  window.reset();
  EXPECT_EQ(EventLog(),
            QStringList({"Navigator destroyed", "Grid destroyed", "Source destroyed",
                         "Field destroyed", "Table destroyed", "Connection destroyed"}));
}

TEST_F(Form, ClosingAWindowThatIsNotTheMainOneHidesIt) {
  auto window = load("object Form2: TTestForm\n  OnClose = CloseHandler\nend\n");
  window->Show();
  // Closes the native window, as the window system would. windowHandle() is null until the window
  // has been created natively, so Show() has to come first.
  window->windowHandle()->close();
  EXPECT_FALSE(window->isVisible());
}

TEST_F(Form, ACloseHandlerCanRefuseTheClose) {
  auto window = load("object Form2: TTestForm\n  OnClose = CloseHandler\nend\n");
  // The handler looks this function up when it runs, so setting it after loading still works.
  // caNone leaves the window open.
  window->CloseBehaviour = [](core::TCloseAction& action) { action = core::TCloseAction::caNone; };
  window->Show();
  window->windowHandle()->close();
  EXPECT_TRUE(window->isVisible());
}

TEST_F(Form, ShowModalRunsUntilTheWindowIsClosedAndBlocksTheOtherWindows) {
  auto owner = load("object Form1: TTestForm\nend\n");
  auto modal = load("object Form2: TTestForm\nend\n");
  owner->Show();
  bool modalWhileShown = false;
  // A zero timer fires only once an event loop runs, and the next one to run is the one inside
  // ShowModal(). The function therefore sees the window while it is modal, and its close is what
  // lets ShowModal() return.
  QTimer::singleShot(0, [&] {
    modalWhileShown = QApplication::activeModalWidget() == modal.get() && modal->isVisible();
    modal->windowHandle()->close();
  });
  // Closing the window without choosing a result counts as cancelling.
  EXPECT_EQ(modal->ShowModal(), forms::mrCancel);
  EXPECT_TRUE(modalWhileShown);
  EXPECT_FALSE(modal->isVisible());
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_TRUE(owner->isVisible());
}

TEST_F(Form, IsCentredFromItsOuterSizeAtTheFirstShowingOnly) {
  auto window = load(
      "object Form1: TTestForm\n  Left = 192\n  Top = 107\n  Width = 300\n  Height = 200\n"
      "  Caption = 'Form1'\n  Position = poScreenCenter\nend\n");
  window->Show();
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  // The definition's Left and Top give way to the centring. On a screen of 1000 by 800, a window
  // of 300 by 200 would start at (350, 300).
  EXPECT_EQ(window->frameGeometry().topLeft(),
            QPoint((screen.width() - 300) / 2, (screen.height() - 200) / 2));
  EXPECT_EQ(window->windowTitle(), "Form1");

  // Moved off the centre, so that centring a second time would show.
  window->move(10, 20);
  window->Hide();
  window->Show();
  EXPECT_EQ(window->frameGeometry().topLeft(), QPoint(10, 20)) << "later showings keep the place";
}

TEST_F(Form, ShowsScrollBarsWhenSmallerThanItsControlsAndSpansAlignedControls) {
  // Grid reaches to 8 + 300 = 308 across and 32 + 200 = 232 down. That fits a window of 400 by
  // 300, overflows one of 200 by 150 in both directions, and fits again at 500 by 400.
  auto window = load(
      "object Form1: TTestForm\n  Width = 400\n  Height = 300\n"
      "  object Grid: TTestControl\n    Left = 8\n    Top = 32\n    Width = 300\n"
      "    Height = 200\n  end\n"
      "  object Bar: TTestControl\n    Width = 100\n    Height = 25\n    Align = alTop\n  end\n"
      "end\n");
  window->Show();
  QApplication::processEvents();  // the window settles at its outer size
  auto* scrollArea = window->findChild<QScrollArea*>();
  ASSERT_NE(scrollArea, nullptr);
  auto* bar = dynamic_cast<QWidget*>(window->FindComponent("Bar"));
  EXPECT_FALSE(scrollArea->horizontalScrollBar()->isVisible());
  // alTop overrides the defined width of 100, but the height of 25 stays.
  EXPECT_EQ(bar->geometry(), QRect(0, 0, window->ClientArea()->width(), 25));

  window->resize(200, 150);
  QApplication::processEvents();
  EXPECT_TRUE(scrollArea->horizontalScrollBar()->isVisible());
  EXPECT_TRUE(scrollArea->verticalScrollBar()->isVisible());
  EXPECT_EQ(bar->width(), window->ClientArea()->width());

  window->resize(500, 400);
  QApplication::processEvents();
  EXPECT_FALSE(scrollArea->horizontalScrollBar()->isVisible());
  EXPECT_EQ(bar->width(), window->ClientArea()->width());
}

// The controls are defined in another order than their TabOrder, so following the order of
// creation would fail.
TEST_F(Form, TabStopsTakeTheFocusInTheirTabOrder) {
  auto window = load(
      "object Form1: TTestForm\n"
      "  object Second: TTestControl\n    Width = 10\n    Height = 10\n    TabOrder = 1\n  end\n"
      "  object Never: TTestControl\n    Width = 10\n    Height = 10\n    TabStop = False\n  end\n"
      "  object First: TTestControl\n    Width = 10\n    Height = 10\n    TabOrder = 0\n  end\n"
      "end\n");
  auto* first = dynamic_cast<QWidget*>(window->FindComponent("First"));
  auto* second = dynamic_cast<QWidget*>(window->FindComponent("Second"));
  window->Show();
  // QApplication::focusWidget() reports a widget only while its window is active.
  QApplication::setActiveWindow(window.get());
  EXPECT_EQ(QApplication::focusWidget(), first) << "the first tab stop takes the focus";
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), second);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), first) << "the focus cycles, passing over non-tab stops";
  // First is at the start of the order, so going backwards wraps round to Second.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(QApplication::focusWidget(), second);
}

// A negative Font.Height is the character height in pixels: -11 shows as 11 and -16 as 16. Own
// sets just its height and style, and that is enough to end its use of the window's font.
TEST_F(Form, ControlsShowTheWindowFontUnlessGivenTheirOwn) {
  auto window = load(
      "object Form1: TTestForm\n  Font.Name = 'MS Sans Serif'\n  Font.Height = -11\n"
      "  object Plain: TTestControl\n  end\n"
      "  object Own: TTestControl\n    Font.Height = -16\n    Font.Style = [fsBold]\n  end\n"
      "end\n");
  auto* plain = dynamic_cast<forms::TControl*>(window->FindComponent("Plain"));
  auto* own = dynamic_cast<forms::TControl*>(window->FindComponent("Own"));
  EXPECT_TRUE(plain->ParentFont());
  EXPECT_EQ(plain->font().pixelSize(), 11);
  EXPECT_TRUE(plain->font().families().contains("Noto Sans CJK TC"))
      << "the classic dialog font becomes one that has Traditional Chinese";
  EXPECT_FALSE(own->ParentFont());
  EXPECT_EQ(own->font().pixelSize(), 16);
  EXPECT_TRUE(own->font().bold());
}

}  // namespace
