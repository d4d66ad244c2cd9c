// The order-details window as the drill-down shows it: the lines in the five boxes, the
// navigator bar, editing, storing, deleting, and what it keeps between showings.

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTest>

#include "ProgramWindowsTest.h"
#include "TestSupport.h"
#include "Unit1.h"
#include "Unit2.h"
#include "controls/DBEdit.h"
#include "data/ADOQuery.h"

namespace app_test {
namespace {

using controls::TNavigateBtn;
using data::TDataSetState;
using Answer = test_support::ModalBoxAnswerer::Answer;
using OrderDetailsWindowTest = ProgramWindowsTest;

// One empty text for each of the five boxes, expected whenever no line is current or a new one has
// just been started.
const QStringList emptyBoxes = {"", "", "", "", ""};

// What the window shows right after a drill-down into an order.
struct OpeningCase {
  const char* name;
  // Counted from 0 in the orders grid, so row 0 is order 1.
  int displayRow;
  // In box order: order number, product, unit price, quantity, discount.
  QStringList boxTexts;
  QStringList enabledButtons;
};

// GoogleTest finds this overload by the argument's type and shows the case's name in place of the
// raw bytes of the struct.
void PrintTo(const OpeningCase& row, std::ostream* out) {
  *out << row.name;
}

class OpeningTest : public ProgramWindowsTest, public testing::WithParamInterface<OpeningCase> {};

TEST_P(OpeningTest, ShowsTheFirstLineWithTheBarAtTheBeginning) {
  const OpeningCase& opening = GetParam();
  QStringList texts;
  QStringList buttons;
  // The texts and buttons are copied while the window is shown and compared after it has closed.
  ASSERT_TRUE(drillIntoRow(opening.displayRow, [&] {
    texts = boxTexts();
    buttons = enabledButtons();
  }));
  EXPECT_EQ(texts, opening.boxTexts);
  EXPECT_EQ(buttons, opening.enabledButtons);
}

// First and Prior are missing in each case because the query opens on its first line. Next and
// Last are offered even for a single line: that there is no other shows only when one is asked
// for.
INSTANTIATE_TEST_SUITE_P(
    Orders, OpeningTest,
    testing::Values(OpeningCase{"order_with_three_lines",
                                0,
                                {"1", "11", "14", "12", "0"},
                                {"Next", "Last", "Delete", "Edit"}},
                    OpeningCase{"order_with_one_line",
                                1,
                                {"2", "14", "18.5", "9", "0.5"},
                                {"Next", "Last", "Delete", "Edit"}},
                    // Edit is offered because the query can be modified; it starts a new line.
                    OpeningCase{"order_without_lines", 2, emptyBoxes, {"Edit"}}),
    CaseName());

TEST_F(OrderDetailsWindowTest, NextOnTheOnlyLineKeepsItAndReachesTheEnd) {
  ASSERT_TRUE(drillIntoRow(1, [this] {
    const QStringList before = boxTexts();
    // The query finds no second line and stays where it is, but now knows it is at the end, so the
    // two pairs of movement buttons swap.
    clickButton(TNavigateBtn::nbNext);
    EXPECT_EQ(boxTexts(), before);
    EXPECT_EQ(enabledButtons(), QStringList({"First", "Prior", "Delete", "Edit"}));
  }));
}

TEST_F(OrderDetailsWindowTest, EditOnAnOrderWithoutLinesStartsANewLineThatPostStores) {
  ASSERT_TRUE(drillIntoRow(2, [this] {
    clickButton(TNavigateBtn::nbEdit);
    EXPECT_EQ(Form2->ADOQuery1->State(), TDataSetState::dsInsert);
    EXPECT_EQ(boxTexts(), emptyBoxes);  // nothing is filled in, not even the order number
    EXPECT_EQ(enabledButtons(), QStringList({"Post", "Cancel"}));
    // The order number has to be typed too. With 3 in the first box the line belongs to the order
    // drilled into, where storedLines looks for it below.
    const QStringList typed = {"3", "77", "13", "4", "0.5"};
    // Boxes are numbered from 1, the list from 0.
    for (int number = 1; number <= 5; ++number) retype(box(number), typed[number - 1]);
    clickButton(TNavigateBtn::nbPost);
    EXPECT_EQ(Form2->ADOQuery1->State(), TDataSetState::dsBrowse);
  }));
  EXPECT_EQ(folder.storedLines(NorthwindFolder::OrderWithoutLines), QStringList({"77|13|4|0.5"}));
  EXPECT_EQ(boxCount(), 0) << boxTextsShown().join(QLatin1Char('\n')).toStdString();
}

TEST_F(OrderDetailsWindowTest, RefusedPostIsReportedAndLeavesTheLineInEditing) {
  // Taken from order 1, not the order drilled into, because the typed line claims to belong to
  // order 1.
  const QStringList storedBefore = folder.storedLines(NorthwindFolder::OrderWithThreeLines);
  ASSERT_TRUE(drillIntoRow(2, [this] {
    clickButton(TNavigateBtn::nbEdit);
    // The first order already has a line for product 11: the database refuses a second one.
    const QStringList typed = {"1", "11", "5", "1", "0"};
    for (int number = 1; number <= 5; ++number) retype(box(number), typed[number - 1]);
    // Set up before the click, since the error box opens while the click is being handled and has
    // to be answered there.
    answerBoxesWith(Answer::PressEnter);
    clickButton(TNavigateBtn::nbPost);
    EXPECT_EQ(boxCount(), 1);
    EXPECT_TRUE(Form2->IsModalShowing());
    EXPECT_EQ(Form2->ADOQuery1->State(), TDataSetState::dsInsert);
    // The refused texts stay in the boxes, so the user can correct them and post again.
    EXPECT_EQ(boxTexts(), typed);
    EXPECT_EQ(enabledButtons(), QStringList({"Post", "Cancel"}));
  }));
  EXPECT_EQ(folder.storedLines(NorthwindFolder::OrderWithThreeLines), storedBefore);
}

TEST_F(OrderDetailsWindowTest, CancelOfTheNewLineReturnsToTheEmptyState) {
  // Order 3 has no lines, so cancelling has no earlier line to go back to: the boxes empty and
  // only Edit remains.
  ASSERT_TRUE(drillIntoRow(2, [this] {
    clickButton(TNavigateBtn::nbEdit);
    retype(box(1), "3");
    retype(box(2), "77");
    clickButton(TNavigateBtn::nbCancel);
    EXPECT_EQ(Form2->ADOQuery1->State(), TDataSetState::dsBrowse);
    EXPECT_EQ(boxTexts(), emptyBoxes);
    EXPECT_EQ(enabledButtons(), QStringList({"Edit"}));
  }));
  EXPECT_TRUE(folder.storedLines(NorthwindFolder::OrderWithoutLines).isEmpty());
}

TEST_F(OrderDetailsWindowTest, PostedChangeOfALineIsStored) {
  ASSERT_TRUE(drillIntoRow(0, [this] {
    // Moves to product 42, whose quantity is 10. Only that number may differ in the file
    // afterwards; the lines before and after it show that the update met no other.
    clickButton(TNavigateBtn::nbNext);
    clickButton(TNavigateBtn::nbEdit);
    retype(box(4), "25");
    clickButton(TNavigateBtn::nbPost);
    EXPECT_EQ(box(4)->TextBox()->text(), "25");
  }));
  EXPECT_EQ(folder.storedLines(NorthwindFolder::OrderWithThreeLines),
            QStringList({"11|14|12|0", "42|9.5|25|0", "72|34.75|5|0.25"}));
}

TEST_F(OrderDetailsWindowTest, ChangeLeftUnpostedAtClosingIsNeverStored) {
  // Read before the window opens, to be compared both after closing and after the next drill-down.
  const QStringList storedBefore = folder.storedLines(NorthwindFolder::OrderWithThreeLines);
  ASSERT_TRUE(drillIntoRow(0, [this] {
    clickButton(TNavigateBtn::nbEdit);
    retype(box(4), "99");
    retype(box(3), "1.5");  // leaving the quantity box writes its text to the field
  }));
  // Closing neither stores nor abandons the change: the query keeps it pending.
  EXPECT_EQ(Form2->ADOQuery1->State(), TDataSetState::dsEdit);
  EXPECT_EQ(folder.storedLines(NorthwindFolder::OrderWithThreeLines), storedBefore);

  // The next drill-down closes the query, which discards the change.
  QStringList texts;
  // The same order is opened again, so a surviving change would show as 99 in the quantity box
  // instead of the stored 12.
  ASSERT_TRUE(drillIntoRow(0, [&] {
    EXPECT_EQ(Form2->ADOQuery1->State(), TDataSetState::dsBrowse);
    texts = boxTexts();
  }));
  EXPECT_EQ(texts, QStringList({"1", "11", "14", "12", "0"}));
  EXPECT_EQ(folder.storedLines(NorthwindFolder::OrderWithThreeLines), storedBefore);
}

// Only OK in the confirmation lets a delete go ahead.
struct DeleteCase {
  const char* name;
  // How the confirmation box is answered.
  Answer answer;
  // The lines of order 1 expected in the file afterwards, in the form storedLines gives them.
  QStringList linesLeft;
};

void PrintTo(const DeleteCase& row, std::ostream* out) {
  *out << row.name;
}

class DeleteTest : public ProgramWindowsTest, public testing::WithParamInterface<DeleteCase> {};

TEST_P(DeleteTest, DeletesTheLineOnlyWhenConfirmed) {
  const DeleteCase& deletion = GetParam();
  ASSERT_TRUE(drillIntoRow(0, [&] {
    // Makes the middle line, product 42, current. A delete that took the first or last line
    // instead would leave a different list.
    clickButton(TNavigateBtn::nbNext);
    answerBoxesWith(deletion.answer);
    clickButton(TNavigateBtn::nbDelete);
    // Answering the confirmation must close that box alone, not the details window beneath it.
    EXPECT_TRUE(Form2->IsModalShowing());
  }));
  // Exactly one question is expected, whatever the answer.
  EXPECT_EQ(boxTextsShown(), QStringList({"Delete record?"}));
  EXPECT_EQ(folder.storedLines(NorthwindFolder::OrderWithThreeLines), deletion.linesLeft);
}

// Closing the box without choosing a button counts as a refusal, like Cancel.
INSTANTIATE_TEST_SUITE_P(
    Answers, DeleteTest,
    testing::Values(DeleteCase{"ok_deletes", Answer::ClickOk, {"11|14|12|0", "72|34.75|5|0.25"}},
                    DeleteCase{"cancel_keeps",
                               Answer::ClickCancel,
                               {"11|14|12|0", "42|9.5|10|0", "72|34.75|5|0.25"}},
                    DeleteCase{"close_box_keeps",
                               Answer::CloseBox,
                               {"11|14|12|0", "42|9.5|10|0", "72|34.75|5|0.25"}}),
    CaseName());

TEST_F(OrderDetailsWindowTest, DeletingTheOnlyLineLeavesTheEmptyState) {
  ASSERT_TRUE(drillIntoRow(1, [this] {
    answerBoxesWith(Answer::ClickOk);
    clickButton(TNavigateBtn::nbDelete);
    // With its last line gone the order looks just like one that never had any.
    EXPECT_EQ(boxTexts(), emptyBoxes);
    EXPECT_EQ(enabledButtons(), QStringList({"Edit"}));
  }));
  EXPECT_TRUE(folder.storedLines(NorthwindFolder::OrderWithOneLine).isEmpty());
}

TEST_F(OrderDetailsWindowTest, TypingWhileBrowsingChangesNothing) {
  ASSERT_TRUE(drillIntoRow(0, [this] {
    // Typing, Backspace and Delete are each tried, since a box could refuse characters yet still
    // let text be removed.
    QLineEdit* quantity = box(4)->TextBox();
    QTest::mouseClick(quantity, Qt::LeftButton);
    QTest::keyClicks(quantity, "34");
    QTest::keyClick(quantity, Qt::Key_Backspace);
    QTest::keyClick(quantity, Qt::Key_Delete);
    EXPECT_EQ(quantity->text(), "12");
    EXPECT_EQ(Form2->ADOQuery1->State(), TDataSetState::dsBrowse);
    // Leaving the line gives a change that had slipped through a chance to be stored before the
    // file is checked.
    clickButton(TNavigateBtn::nbNext);
  }));
  EXPECT_EQ(folder.storedLines(NorthwindFolder::OrderWithThreeLines),
            QStringList({"11|14|12|0", "42|9.5|10|0", "72|34.75|5|0.25"}));
}

TEST_F(OrderDetailsWindowTest, EscInABoxRestoresTheValueAndKeepsTheWindowOpen) {
  ASSERT_TRUE(drillIntoRow(0, [this] {
    clickButton(TNavigateBtn::nbEdit);
    QLineEdit* quantity = box(4)->TextBox();
    // The text is only typed, not posted, so the field still has 12 for Esc to bring back.
    retype(box(4), "7");
    QTest::keyClick(quantity, Qt::Key_Escape);
    EXPECT_EQ(quantity->text(), "12");
    // The restored text is selected as a whole, so typing next replaces it.
    EXPECT_EQ(quantity->selectedText(), "12");
    EXPECT_TRUE(Form2->isVisible());
    EXPECT_TRUE(Form2->IsModalShowing());
    // Esc while browsing does not close the window either.
    clickButton(TNavigateBtn::nbCancel);
    QTest::keyClick(quantity, Qt::Key_Escape);
    // Lets a close request that is still queued take effect before the window is checked.
    QApplication::processEvents();
    EXPECT_TRUE(Form2->IsModalShowing());
  }));
}

TEST_F(OrderDetailsWindowTest, FirstShowingIsCentredAndLaterOnesKeepPlaceAndSize) {
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  // Wider and taller than the first showing, so a control tied to the right or bottom edge would
  // move and be noticed.
  const QRect moved(40, 50, 420, 300);
  QPoint firstPlace;
  QPoint boxPlace;
  ASSERT_TRUE(drillIntoRow(0, [&] {
    firstPlace = Form2->frameGeometry().topLeft();
    boxPlace = box(3)->pos();
    // The window manager moves and resizes the window for the user.
    Form2->setGeometry(moved);
  }));
  // The window's first size is 344 by 242. On an 800 by 600 screen starting at 0, 0 that places it
  // at 228, 179.
  EXPECT_EQ(firstPlace, QPoint(screen.x() + (screen.width() - 344) / 2,
                               screen.y() + (screen.height() - 242) / 2));

  QRect secondGeometry;
  // Another order is used, so place and size must outlast a new query as well as the closing.
  ASSERT_TRUE(drillIntoRow(1, [&] {
    secondGeometry = Form2->geometry();
    EXPECT_EQ(box(3)->pos(), boxPlace);  // controls keep their place from the top left corner
  }));
  EXPECT_EQ(secondGeometry, moved);
}

TEST_F(OrderDetailsWindowTest, FocusStartsInTheFirstBoxAndReturnsToTheLastFocusedOne) {
  ASSERT_TRUE(drillIntoRow(0, [this] {
    EXPECT_EQ(QApplication::focusWidget(), box(1)->TextBox());
    // Each Tab goes to whichever box has the focus by then, so two of them lead from the first box
    // to the third.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), box(3)->TextBox());
  }));
  // Closing gives the input back to the orders window, whose activation restores the focus.
  EXPECT_TRUE(QTest::qWaitForWindowActive(Form1));
  ASSERT_TRUE(drillIntoRow(1, [this] {
    // The focus widget belongs to the active window, so it is read only after activation.
    EXPECT_TRUE(QTest::qWaitForWindowActive(Form2));
    EXPECT_EQ(QApplication::focusWidget(), box(3)->TextBox());
  }));
}

}  // namespace
}  // namespace app_test
