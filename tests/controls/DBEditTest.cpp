/*
 * Checks data-bound edit boxes against a real table: what they show, which input they take, and
 * when typed text moves on. Text passes through three stages, and the tests look at them
 * separately: the box, the field of the row being edited, and the stored row. Leaving a box or
 * posting carries its text to the field, and posting stores the row. The fixture binds five boxes
 * and a navigator to one data source over three order lines. Most tests press Edit first, since
 * the boxes ignore changes while the table is browsing.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QTest>
#include <functional>
#include <map>
#include <ostream>

#include "ModalBoxAnswerer.h"
#include "TestDatabase.h"
#include "TestDatabaseWindow.h"
#include "controls/DBEdit.h"
#include "controls/DBNavigator.h"
#include "data/ADOTable.h"
#include "data/DataSource.h"
#include "data/Field.h"

namespace {

using controls::TNavigateBtn;
using data::TDataSetState;
using test_support::ModalBoxAnswerer;
using test_support::TestDatabase;
using test_support::TestDatabaseWindow;

// These serve as column names and as keys of the fixture's box map. The case tables below keep
// pointers to some of them, so they have to stay at namespace scope.
const QString kOrderNumber = QStringLiteral("訂單號碼");
const QString kProduct = QStringLiteral("產品編號");
const QString kUnitPrice = QStringLiteral("單價");
const QString kQuantity = QStringLiteral("數量");
const QString kDiscount = QStringLiteral("折扣");

// Counts the Esc presses that reach the window behind the boxes.
class EscapeCounter : public QObject {
 public:
  int count = 0;

 protected:
  // Installed on the window, this sees a key press only when the focused box has passed it on to
  // its parents. It returns false so that the event continues as usual.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
      ++count;
    }
    return false;
  }
};

// The lines of one order, one line at a time in five boxes above a navigator bar, as the
// order-details window shows them.
class DataEditBoxes : public testing::Test {
 protected:
  // The members below are already built when this body runs. The rows are added before the table
  // is opened, and the first one, product 11 with quantity 12, is the line most tests start on.
  DataEditBoxes() {
    database.createOrderDetailsTable();
    database.addOrderLine(1, 11, QStringLiteral("14"), 12, 0);
    database.addOrderLine(1, 42, QStringLiteral("9.8"), 10, 0.15);
    database.addOrderLine(1, 72, QStringLiteral("34.8"), 5, 0);
    int top = 0;
    // The order matters beyond the layout: a test that presses Tab in the quantity box expects the
    // discount box to get the focus. The tops run 30, 60, 90, 120, 150, above the navigator at
    // 200.
    for (const QString& fieldName : {kOrderNumber, kProduct, kUnitPrice, kQuantity, kDiscount}) {
      auto& box = window.AddControl<controls::TDBEdit>(16, top += 30, 134, 21);
      box.SetDataSource(&source);
      box.SetDataField(fieldName);
      boxes[fieldName] = &box;
    }
    navigator.SetDataSource(&source);
    table.Open();
    // The window must be active, because clickInto compares with the application's focus widget,
    // which is null while no window of the program has the focus.
    window.ShowActive();
  }

  QLineEdit* textBox(const QString& fieldName) { return boxes.at(fieldName)->TextBox(); }
  // A failed ASSERT leaves only this helper; the calling test carries on.
  void clickInto(const QString& fieldName) {
    QTest::mouseClick(textBox(fieldName), Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), textBox(fieldName));
  }
  void clickButton(TNavigateBtn kind) { QTest::mouseClick(navigator.Button(kind), Qt::LeftButton); }
  // Replaces the whole text of the focused box by typing.
  void typeOver(const QString& fieldName, const QString& text) {
    // The first typed character replaces the selection made by Ctrl+A, so an empty text would
    // leave the old one in place. The table must already be in edit state, or the keys change
    // nothing.
    clickInto(fieldName);
    QTest::keyClick(textBox(fieldName), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(textBox(fieldName), text);
  }
  // Asks the database itself, so a value that has reached only the table's edited row does not
  // show up here.
  int storedQuantityOfFirstLine() const {
    return database
        .scalar(QStringLiteral("SELECT \"數量\" FROM \"訂貨明細\" WHERE \"產品編號\" = 11"))
        .toInt();
  }
  data::TField* field(const QString& fieldName) const { return table.FieldByName(fieldName); }

  // Declaration order is construction order: the window needs the database, the table and the
  // source come from the window, and the source needs the table. Destruction runs backwards, so
  // the window goes before the database.
  TestDatabase database;
  TestDatabaseWindow window{database};
  data::TADOTable& table = window.AddOrderLinesTable();
  data::TDataSource& source = window.AddDataSource(table);
  std::map<QString, controls::TDBEdit*> boxes;
  controls::TDBNavigator& navigator = window.AddControl<controls::TDBNavigator>(16, 200, 304, 25);
};

TEST_F(DataEditBoxes, ShowTheCurrentLine) {
  EXPECT_EQ(textBox(kProduct)->text(), QStringLiteral("11"));
  EXPECT_EQ(textBox(kQuantity)->text(), QStringLiteral("12"));
  clickButton(TNavigateBtn::nbNext);
  EXPECT_EQ(textBox(kProduct)->text(), QStringLiteral("42"));
  EXPECT_EQ(textBox(kUnitPrice)->text(), QStringLiteral("9") + QLocale().decimalPoint() + "8");
  // The discount 0.15 comes back as a single-precision number, whose nearest value is
  // 0.15000000596..., and the box shows it with 15 significant digits.
  EXPECT_EQ(textBox(kDiscount)->text(),
            QStringLiteral("0") + QLocale().decimalPoint() + QStringLiteral("150000005960464"));
  // Closing the table must blank the boxes rather than leave the last line standing.
  table.Close();
  EXPECT_EQ(textBox(kQuantity)->text(), QString());
}

TEST_F(DataEditBoxes, NumbersStandAtTheRightUnlessTheBoxHasTheFocus) {
  const auto horizontal = [this] {
    // The mask drops the vertical part of the alignment, which would otherwise spoil the
    // comparison.
    return textBox(kQuantity)->alignment() & Qt::AlignHorizontal_Mask;
  };
  EXPECT_EQ(horizontal(), Qt::AlignRight);
  clickInto(kQuantity);
  EXPECT_EQ(horizontal(), Qt::AlignLeft);
  QTest::keyClick(textBox(kQuantity), Qt::Key_Tab);
  EXPECT_EQ(horizontal(), Qt::AlignRight);
}

TEST_F(DataEditBoxes, AreReadOnlyUnlessTheLineIsBeingEdited) {
  const auto readOnly = [this] {
    // Asks for the state a screen reader is told, not the line edit's own read-only flag.
    return QAccessible::queryAccessibleInterface(textBox(kQuantity))->state().readOnly;
  };
  EXPECT_TRUE(readOnly());
  clickButton(TNavigateBtn::nbEdit);
  EXPECT_FALSE(readOnly());
  clickButton(TNavigateBtn::nbCancel);
  EXPECT_TRUE(readOnly());
}

struct BrowsingKeysCase {
  const char* name;
  // Gets the focused quantity box, which shows 12, and sends it the keys of the case.
  std::function<void(QLineEdit*)> keys;
};

// Test listings show a case by its name.
void PrintTo(const BrowsingKeysCase& testCase, std::ostream* out) {
  *out << testCase.name;
}

class KeysWhileBrowsing : public DataEditBoxes,
                          public testing::WithParamInterface<BrowsingKeysCase> {};

TEST_P(KeysWhileBrowsing, ChangeNothingAndStartNoEditing) {
  // A valid number, so if the paste is ignored it is because of browsing and not because the field
  // refuses the characters.
  QApplication::clipboard()->setText(QStringLiteral("99"));
  clickInto(kQuantity);

  GetParam().keys(textBox(kQuantity));

  // The text, the field, the table's state and the stored row are checked separately, as a key
  // could slip through to one of them and not to the others.
  EXPECT_EQ(textBox(kQuantity)->text(), QStringLiteral("12"));
  EXPECT_EQ(field(kQuantity)->AsInteger(), 12);
  EXPECT_EQ(table.State(), TDataSetState::dsBrowse);
  EXPECT_EQ(storedQuantityOfFirstLine(), 12);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeysWhileBrowsing,
    testing::Values(
        BrowsingKeysCase{"TypingADigit", [](QLineEdit* box) { QTest::keyClicks(box, "5"); }},
        BrowsingKeysCase{"TypingARefusedLetter",
                         [](QLineEdit* box) { QTest::keyClicks(box, "a"); }},
        BrowsingKeysCase{"Backspace",
                         [](QLineEdit* box) {
                           // With the caret at the end there is a character for Backspace to
                           // remove; at the start the key would do nothing and the case would
                           // prove nothing.
                           QTest::keyClick(box, Qt::Key_End);
                           QTest::keyClick(box, Qt::Key_Backspace);
                         }},
        BrowsingKeysCase{"Delete",
                         [](QLineEdit* box) {
                           // Likewise, Delete needs a character after the caret.
                           QTest::keyClick(box, Qt::Key_Home);
                           QTest::keyClick(box, Qt::Key_Delete);
                         }},
        BrowsingKeysCase{"Cut",
                         [](QLineEdit* box) {
                           // Cut works on a selection, so without this step it would have nothing
                           // to take.
                           QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
                           QTest::keyClick(box, Qt::Key_X, Qt::ControlModifier);
                         }},
        BrowsingKeysCase{
            "Paste", [](QLineEdit* box) { QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier); }},
        BrowsingKeysCase{
            "Undo", [](QLineEdit* box) { QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier); }}),
    [](const testing::TestParamInfo<BrowsingKeysCase>& info) { return info.param.name; });

struct CharacterCase {
  const char* name;
  const QString* fieldName;
  // A function rather than a text, so that the decimal separator is looked up in the locale when
  // the test runs.
  std::function<QString()> typed;
  bool accepted;
};

// Test listings show a case by its name.
void PrintTo(const CharacterCase& testCase, std::ostream* out) {
  *out << testCase.name;
}

QString decimalSeparator() {
  return QLocale().decimalPoint();
}

class TypedCharacter : public DataEditBoxes, public testing::WithParamInterface<CharacterCase> {};

TEST_P(TypedCharacter, IsKeptOnlyWhenTheFieldAcceptsIt) {
  const QString& fieldName = *GetParam().fieldName;
  clickButton(TNavigateBtn::nbEdit);
  clickInto(fieldName);
  // Puts the caret behind the text, so that an accepted character can be expected at its end.
  QTest::keyClick(textBox(fieldName), Qt::Key_End);
  const QString before = textBox(fieldName)->text();

  QTest::keyClicks(textBox(fieldName), GetParam().typed());

  // Acceptance is judged by character, not by whether the whole text is a number: a 3 turns 12
  // into 123, and a minus sign turns order number 1 into 1-, which is kept as well.
  EXPECT_EQ(textBox(fieldName)->text(), GetParam().accepted ? before + GetParam().typed() : before);
}

// The kind of field decides: the separator is refused by the integer fields but kept by the price
// and the discount, and an e is kept by the discount alone, since a float may be written with an
// exponent.
INSTANTIATE_TEST_SUITE_P(
    Characters, TypedCharacter,
    testing::Values(
        CharacterCase{"IntegerRefusesALetter", &kQuantity, [] { return QStringLiteral("a"); },
                      false},
        CharacterCase{"IntegerRefusesTheDecimalSeparator", &kQuantity, decimalSeparator, false},
        CharacterCase{"IntegerRefusesAPoint", &kProduct, [] { return QStringLiteral("."); }, false},
        CharacterCase{"IntegerAcceptsADigit", &kQuantity, [] { return QStringLiteral("3"); }, true},
        CharacterCase{"IntegerAcceptsASign", &kOrderNumber, [] { return QStringLiteral("-"); },
                      true},
        CharacterCase{"DecimalAcceptsTheDecimalSeparator", &kUnitPrice, decimalSeparator, true},
        CharacterCase{"DecimalRefusesAnExponent", &kUnitPrice, [] { return QStringLiteral("e"); },
                      false},
        CharacterCase{"FloatAcceptsTheDecimalSeparator", &kDiscount, decimalSeparator, true},
        CharacterCase{"FloatAcceptsASmallExponent", &kDiscount, [] { return QStringLiteral("e"); },
                      true},
        CharacterCase{"FloatAcceptsACapitalExponent", &kDiscount,
                      [] { return QStringLiteral("E"); }, true},
        CharacterCase{"FloatRefusesALetter", &kDiscount, [] { return QStringLiteral("x"); },
                      false}),
    [](const testing::TestParamInfo<CharacterCase>& info) { return info.param.name; });

// Characters outside ASCII reach a box by a key whose text holds them, or committed by an input
// method (a Chinese one gives fullwidth digits); either way the field decides.
struct NonAsciiCharacterCase {
  const char* name;
  const QString* fieldName;
  QString typed;
  bool accepted;
};

// GoogleTest finds this function through the namespace of its argument, so it has to stay beside
// the struct.
void PrintTo(const NonAsciiCharacterCase& testCase, std::ostream* out) {
  *out << testCase.name;
}

class NonAsciiCharacter : public DataEditBoxes,
                          public testing::WithParamInterface<NonAsciiCharacterCase> {
 protected:
  // Leaves the table in edit state, the box focused and the caret at its end, which is what
  // expected() relies on.
  QLineEdit* boxAtItsEnd() {
    const QString& fieldName = *GetParam().fieldName;
    clickButton(TNavigateBtn::nbEdit);
    clickInto(fieldName);
    QTest::keyClick(textBox(fieldName), Qt::Key_End);
    return textBox(fieldName);
  }
  // For the quantity 12, an accepted 4 gives 124, while a refused fullwidth digit leaves 12.
  QString expected(const QString& before) const {
    return GetParam().accepted ? before + GetParam().typed : before;
  }
};

TEST_P(NonAsciiCharacter, TypedIsKeptOnlyWhenTheFieldAcceptsIt) {
  QLineEdit* box = boxAtItsEnd();
  const QString before = box->text();

  // The key code names no particular key, so the character reaches the box through the event's
  // text alone.
  QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, GetParam().typed, Qt::NoModifier);

  EXPECT_EQ(box->text(), expected(before));
}

TEST_P(NonAsciiCharacter, CommittedByAnInputMethodIsKeptOnlyWhenTheFieldAcceptsIt) {
  QLineEdit* box = boxAtItsEnd();
  const QString before = box->text();

  // A commit arrives without any key press, so a check made only on key events would let it
  // through. It may also bring several characters at once, as the case with two fullwidth digits
  // does.
  QInputMethodEvent commit;
  commit.setCommitString(GetParam().typed);
  QApplication::sendEvent(box, &commit);

  EXPECT_EQ(box->text(), expected(before));
}

INSTANTIATE_TEST_SUITE_P(
    Characters, NonAsciiCharacter,
    testing::Values(NonAsciiCharacterCase{"IntegerRefusesAFullwidthDigit", &kQuantity,
                                          QStringLiteral("１"), false},
                    NonAsciiCharacterCase{"IntegerRefusesAnArabicIndicDigit", &kProduct,
                                          QStringLiteral("٣"), false},
                    NonAsciiCharacterCase{"DecimalRefusesFullwidthDigits", &kUnitPrice,
                                          QStringLiteral("１２"), false},
                    NonAsciiCharacterCase{"FloatRefusesAFullwidthDigit", &kDiscount,
                                          QStringLiteral("５"), false},
                    NonAsciiCharacterCase{"IntegerAcceptsAnAsciiDigit", &kQuantity,
                                          QStringLiteral("4"), true}),
    [](const testing::TestParamInfo<NonAsciiCharacterCase>& info) { return info.param.name; });

TEST_F(DataEditBoxes, EscapePutsTheValueBackSelectedAndStaysInTheBox) {
  EscapeCounter escapes;
  // The counter is declared after the fixture's window and dies before it; Qt drops a destroyed
  // filter by itself.
  window.installEventFilter(&escapes);
  clickButton(TNavigateBtn::nbEdit);
  clickInto(kQuantity);
  QTest::keyClick(textBox(kQuantity), Qt::Key_End);
  // The box now holds 1234 while the field still has 12, which is the value Esc has to bring back.
  QTest::keyClicks(textBox(kQuantity), "34");

  QTest::keyClick(textBox(kQuantity), Qt::Key_Escape);

  EXPECT_EQ(textBox(kQuantity)->text(), QStringLiteral("12"));
  EXPECT_EQ(textBox(kQuantity)->selectedText(), QStringLiteral("12"));
  // The box must use up the key itself, so that the window does not also act on it. Undoing the
  // text does not end the editing either.
  EXPECT_EQ(escapes.count, 0);
  EXPECT_EQ(table.State(), TDataSetState::dsEdit);
  EXPECT_EQ(QApplication::focusWidget(), textBox(kQuantity));
}

TEST_F(DataEditBoxes, LeavingTheBoxWritesItsTextToTheField) {
  clickButton(TNavigateBtn::nbEdit);
  typeOver(kQuantity, QStringLiteral("7"));

  // Losing the focus is what moves the text into the field; the row is stored later, by Post.
  QTest::keyClick(textBox(kQuantity), Qt::Key_Tab);

  EXPECT_EQ(QApplication::focusWidget(), textBox(kDiscount));
  EXPECT_EQ(field(kQuantity)->AsInteger(), 7);
  EXPECT_EQ(textBox(kQuantity)->text(), QStringLiteral("7"));
  EXPECT_EQ(storedQuantityOfFirstLine(), 12) << "nothing is stored before Post";
  clickButton(TNavigateBtn::nbPost);
  EXPECT_EQ(storedQuantityOfFirstLine(), 7);
}

TEST_F(DataEditBoxes, PostWritesTheFocusedBoxFirst) {
  clickButton(TNavigateBtn::nbEdit);
  typeOver(kQuantity, QStringLiteral("8"));

  // Clicking the button leaves the focus in the box, as the last check shows, so no loss of focus
  // writes the text. Posting has to fetch it from the box first, or the old 12 would be stored.
  clickButton(TNavigateBtn::nbPost);

  EXPECT_EQ(table.State(), TDataSetState::dsBrowse);
  EXPECT_EQ(storedQuantityOfFirstLine(), 8);
  EXPECT_EQ(textBox(kQuantity)->text(), QStringLiteral("8"));
  EXPECT_EQ(QApplication::focusWidget(), textBox(kQuantity));
}

TEST_F(DataEditBoxes, AMoveWhileEditingStoresTheTypedTextFirst) {
  clickButton(TNavigateBtn::nbEdit);
  typeOver(kQuantity, QStringLiteral("9"));

  clickButton(TNavigateBtn::nbNext);

  EXPECT_EQ(table.State(), TDataSetState::dsBrowse);
  EXPECT_EQ(table.RecNo(), 2);
  EXPECT_EQ(storedQuantityOfFirstLine(), 9);
  EXPECT_EQ(textBox(kQuantity)->text(), QStringLiteral("10"));
}

struct RefusedTextCase {
  const char* name;
  // Enters the text into a box whose old text is selected, so that it replaces the 12.
  std::function<void(QLineEdit*)> enter;
  const char* message;
};

// Test listings show a case by its name.
void PrintTo(const RefusedTextCase& testCase, std::ostream* out) {
  *out << testCase.name;
}

class RefusedText : public DataEditBoxes, public testing::WithParamInterface<RefusedTextCase> {};

TEST_P(RefusedText, IsShownAndTheFocusReturnsToTheBoxWithItsTextSelected) {
  clickButton(TNavigateBtn::nbEdit);
  clickInto(kQuantity);
  QTest::keyClick(textBox(kQuantity), Qt::Key_A, Qt::ControlModifier);
  GetParam().enter(textBox(kQuantity));
  const QString entered = textBox(kQuantity)->text();
  // Must exist before the Tab below: the message box runs its own loop inside that key click, and
  // nobody else would close it.
  ModalBoxAnswerer errors(ModalBoxAnswerer::Answer::ClickOk);

  QTest::keyClick(textBox(kQuantity), Qt::Key_Tab);

  // Exactly one message: giving the focus back to the box must not start a second check of the
  // same text.
  ASSERT_EQ(errors.Count(), 1);
  EXPECT_EQ(errors.Texts().front().toStdString(), GetParam().message);
  // The window's own focus, which it gets back when it is active again after the message.
  EXPECT_EQ(window.focusWidget(), textBox(kQuantity));
  EXPECT_EQ(textBox(kQuantity)->text(), entered);
  EXPECT_EQ(textBox(kQuantity)->selectedText(), entered);
  // The refused text stays in the box alone; the field keeps 12 and the line is still being
  // edited, so it can be corrected or cancelled.
  EXPECT_EQ(field(kQuantity)->AsInteger(), 12);
  EXPECT_EQ(table.State(), TDataSetState::dsEdit);
}

// Both texts get past the check on typed characters and are refused on leaving: 70000 consists of
// digits but exceeds the smallint limit of 32767, and pasted letters are not filtered as typed
// ones are.
INSTANTIATE_TEST_SUITE_P(
    Texts, RefusedText,
    testing::Values(
        RefusedTextCase{"BeyondTheSmallintRange",
                        [](QLineEdit* box) { QTest::keyClicks(box, "70000"); },
                        "70000 is not a valid value for field '數量'. The allowed range is -32768 "
                        "to 32767."},
        RefusedTextCase{"PastedLetters",
                        [](QLineEdit* box) {
                          QApplication::clipboard()->setText(QStringLiteral("abc"));
                          QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
                        },
                        "'abc' is not a valid integer value for field '數量'"}),
    [](const testing::TestParamInfo<RefusedTextCase>& info) { return info.param.name; });

TEST_F(DataEditBoxes, PostStopsWhenTheFocusedBoxTextIsRefused) {
  clickButton(TNavigateBtn::nbEdit);
  typeOver(kQuantity, QStringLiteral("70000"));
  ModalBoxAnswerer errors(ModalBoxAnswerer::Answer::ClickOk);

  // The refusal has to stop the post itself, not just show a message: editing goes on and the
  // stored quantity is still 12. A single message also shows that the failed post adds none of its
  // own.
  clickButton(TNavigateBtn::nbPost);

  EXPECT_EQ(errors.Count(), 1);
  EXPECT_EQ(table.State(), TDataSetState::dsEdit);
  EXPECT_EQ(storedQuantityOfFirstLine(), 12);
}

}  // namespace
