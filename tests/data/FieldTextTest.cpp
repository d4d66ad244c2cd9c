/*
 * Checks how data set fields turn stored values into text and typed text into values: number and
 * date formats by locale, nulls, rounding, cutting to size, refused input and accepted characters.
 * Tests that need rows write them with plain SQL first, then open the orders table or one order's
 * lines through the shared components and compare field text with literal expectations. Writing
 * tests go the other way, from Edit through SetText to Post, and read the stored column back with
 * SQL. Most suites run on each engine, while those that depend on SQLite's leniency or need no
 * rows run on SQLite alone.
 */
#include <QDateTime>

#include "OrderDataTest.h"
#include "TestHelpers.h"

namespace {

struct NumberTextCase {
  const char* name;
  QLocale::Language language;
  QLocale::Territory territory;
  QString freight;   // as stored in the CURRENCY column
  QString discount;  // as stored in the SINGLE column
  // Expected for both the freight and the unit price, since the test stores the same amount in
  // each.
  QString freightText;
  // Expected from DisplayText and from Text alike: the discount reads the same when shown and when
  // edited.
  QString discountText;
};

class NumberTextTest : public EngineCaseOrderDataTest<NumberTextCase> {};

// The amounts go into the SQL as unquoted literals with a decimal point, whatever the locale, so a
// comma in the result can come only from the field's own formatting.
TEST_P(NumberTextTest, ShowsGeneralFormatInTheUsersLocale) {
  const NumberTextCase& numbers = testCase();
  // Must stand before the fields are read, because the text is formatted when DisplayText is
  // called.
  LocaleScope locale(QLocale(numbers.language, numbers.territory));
  database.exec(
      QStringLiteral("INSERT INTO 訂貨主檔 (訂單號碼, 運費) VALUES (1, %1)").arg(numbers.freight));
  addLine(1, 1, numbers.freight, 1, numbers.discount);
  openOrders();
  components().openLinesOf(1);
  EXPECT_EQ(components().freight->DisplayText(), numbers.freightText);
  EXPECT_EQ(components().unitPrice->DisplayText(), numbers.freightText);
  EXPECT_EQ(components().discount->DisplayText(), numbers.discountText);
  EXPECT_EQ(components().discount->Text(), numbers.discountText);
}

// A single cannot hold 0.15 exactly; the nearest value is about 0.15000000596046448, which at 15
// significant digits reads 0.150000005960464. 0.25 and 0.5 are exact in binary and stay short. The
// decimal columns keep 32.38 as written, and the German case changes nothing but the separator.
const NumberTextCase numberTextCases[] = {
    {"fraction", QLocale::English, QLocale::UnitedStates, "32.38", "0.15", "32.38",
     "0.150000005960464"},
    {"whole_amount", QLocale::English, QLocale::UnitedStates, "5", "0", "5", "0"},
    {"four_places", QLocale::English, QLocale::UnitedStates, "0.0001", "0.25", "0.0001", "0.25"},
    {"negative", QLocale::English, QLocale::UnitedStates, "-12.5", "-0.5", "-12.5", "-0.5"},
    {"no_thousands_separator", QLocale::English, QLocale::UnitedStates, "1234567.8", "1",
     "1234567.8", "1"},
    {"comma_decimal_separator", QLocale::German, QLocale::Germany, "32.38", "0.15", "32,38",
     "0,150000005960464"},
};

// Each case is paired with each engine as a tuple, engine first, which is the order the fixture
// unpacks in its constructor and in testCase().
ON_EVERY_ENGINE_FOR_EACH(NumberTextTest, testing::ValuesIn(numberTextCases));

struct DateTextCase {
  const char* name;
  QLocale::Language language;
  QLocale::Territory territory;
  // Expected for order 1, whose stored value has no time and therefore counts as midnight.
  QString dateAlone;
  QString dateAndTime;  // 1996-07-04 10:30:00
};

class DateTextTest : public EngineCaseOrderDataTest<DateTextCase> {};

// The two orders share a date and differ in the time alone, so the difference between the texts
// comes from the time part. The test counts on order 1 being the first record and reaches order 2
// with one Next.
TEST_P(DateTextTest, ShowsTheTimeOnlyWhenItIsNotMidnight) {
  const DateTextCase& dates = testCase();
  LocaleScope locale(QLocale(dates.language, dates.territory));
  database.exec(QStringLiteral(
      "INSERT INTO 訂貨主檔 (訂單號碼, 訂單日期) VALUES (1, '1996-07-04');"
      "INSERT INTO 訂貨主檔 (訂單號碼, 訂單日期) VALUES (2, '1996-07-04 10:30:00')"));
  data::TADOTable& table = openOrders();
  EXPECT_EQ(components().orderDate->DisplayText(), dates.dateAlone);
  table.Next();
  EXPECT_EQ(components().orderDate->DisplayText(), dates.dateAndTime);
  // The value is compared as well as the text, so a time that was formatted correctly but stored
  // or converted wrongly would still show up.
  EXPECT_EQ(components().orderDate->Value().toDateTime(),
            QDateTime(QDate(1996, 7, 4), QTime(10, 30)));
}

// The locale's short date, its year always in four digits.
const DateTextCase dateTextCases[] = {
    {"english", QLocale::English, QLocale::UnitedStates, "7/4/1996", "7/4/1996 10:30:00 AM"},
    {"german", QLocale::German, QLocale::Germany, "04.07.1996", "04.07.1996 10:30:00"},
    {"korean", QLocale::Korean, QLocale::SouthKorea, "1996. 7. 4.",
     "1996. 7. 4. 오전 10시 30분 0초"},
    {"traditional_chinese", QLocale::Chinese, QLocale::Taiwan, "1996/7/4",
     "1996/7/4 上午 10:30:00"},
};

ON_EVERY_ENGINE_FOR_EACH(DateTextTest, testing::ValuesIn(dateTextCases));

// Only SQLite stores a text longer than its column: the server refuses it.
TEST_F(OrderDataTest, TextIsReadWholeAndCutToSizeWhenAssigned) {
  // Ten characters in a column declared for five, put in by SQL so that the field's own limit
  // plays no part. Reading must not shorten them.
  database.exec(
      QStringLiteral("INSERT INTO 訂貨主檔 (訂單號碼, 客戶編號) VALUES (1, 'ABCDEFGHIJ')"));
  data::TADOTable& table = openOrders();
  EXPECT_EQ(components().customerCode->DisplayText(), QStringLiteral("ABCDEFGHIJ"));
  table.Edit();
  // Six characters for a field of size 5: the last one is dropped without an error. The cut
  // happens on assignment, so Text() already shows five characters before Post.
  components().customerCode->SetText(QStringLiteral("客戶編號很長"));
  EXPECT_EQ(components().customerCode->Text(), QStringLiteral("客戶編號很"));
  table.Post();
  EXPECT_EQ(database.text(QStringLiteral("SELECT 客戶編號 FROM 訂貨主檔")),
            QStringLiteral("客戶編號很"));
}

// addOrders fills in just the order number and customer code, which leaves the employee number,
// freight and date null. The comparison with QString() also holds for an empty string that is not
// null, so it is IsNull() that tells a null from a stored zero.
TEST_P(EngineOrderDataTest, NullReadsAsEmptyTextAndZero) {
  addOrders(1);
  openOrders();
  EXPECT_TRUE(components().employeeNumber->IsNull());
  EXPECT_EQ(components().employeeNumber->DisplayText(), QString());
  EXPECT_EQ(components().employeeNumber->AsInteger(), 0);
  EXPECT_EQ(components().freight->DisplayText(), QString());
  EXPECT_EQ(components().orderDate->DisplayText(), QString());
}

TEST_P(EngineOrderDataTest, EmptyTextMakesANumberNull) {
  addOrders(1);
  // Starts from a real number, so that the null found at the end must come from the assignment and
  // not from the row as it was added.
  database.exec(QStringLiteral("UPDATE 訂貨主檔 SET 員工編號 = 5"));
  data::TADOTable& table = openOrders();
  table.Edit();
  // Empty text is not refused as an invalid integer: it clears the field, and Post writes null
  // instead of 0.
  components().employeeNumber->SetText(QString());
  table.Post();
  EXPECT_EQ(database.number(QStringLiteral("SELECT 員工編號 IS NULL FROM 訂貨主檔")), 1);
}

// Typed text is converted to the field's type before it is written: 12.34567 becomes 12.3457 at
// four places, and 2.5E-1 becomes 0.25, which a single holds exactly. The price is checked in the
// field and in the table, so that what the user sees after Post is what was stored.
TEST_P(EngineOrderDataTest, ValuesFollowTheFieldsTypeWhenWritten) {
  addOrders(1);
  addLine(1, 1, QStringLiteral("1"), 1, QStringLiteral("0"));
  components().openLinesOf(1);
  components().query->Edit();
  components().unitPrice->SetText(QStringLiteral("12.34567"));  // rounds to ten-thousandths
  components().discount->SetText(QStringLiteral("2.5E-1"));
  components().query->Post();
  EXPECT_EQ(components().unitPrice->DisplayText(), QStringLiteral("12.3457"));
  EXPECT_EQ(database.text(QStringLiteral("SELECT 單價 FROM 訂貨明細")), QStringLiteral("12.3457"));
  EXPECT_EQ(database.text(QStringLiteral("SELECT 折扣 FROM 訂貨明細")), QStringLiteral("0.25"));
}

struct RefusedTextCase {
  const char* name;
  // Plain UTF-8 bytes, which the test converts with fromUtf8 before looking up the field.
  const char* fieldName;
  QString text;
  // The whole message, compared exactly, including the field name and the limits.
  QString message;
};

class RefusedTextTest : public EngineCaseOrderDataTest<RefusedTextCase> {};

// A refusal must leave no trace: the field keeps its old text and is not marked as modified,
// although the data set is already in edit state.
TEST_P(RefusedTextTest, FieldRefusesTextWithItsMessage) {
  addOrders(1);
  addLine(1, 1, QStringLiteral("14"), 12, QStringLiteral("0"));
  components().openLinesOf(1);
  components().query->Edit();
  data::TField* field = components().query->FieldByName(QString::fromUtf8(testCase().fieldName));
  // Taken after Edit and before the refused assignment, so it is the text the field has to fall
  // back to.
  const QString before = field->Text();
  EXPECT_EQ(MessageOf<data::EDatabaseError>([&] { field->SetText(testCase().text); }),
            testCase().message);
  EXPECT_EQ(field->Text(), before);
  EXPECT_FALSE(field->Modified());
}

// Text that does not parse is quoted in the message; a number that parses but does not fit is
// shown reformatted to 15 significant digits, with the range. Decimals are limited to 64 bits in
// ten-thousandths: 922337203685477.5808 times 10000 is 2^63, one step too many. At 15 digits it
// rounds to 922337203685478, so the message shows a value that looks equal to its own limit.
const RefusedTextCase refusedTextCases[] = {
    {"letters_for_an_integer", "產品編號", QStringLiteral("12a"),
     QStringLiteral("'12a' is not a valid integer value for field '產品編號'")},
    {"fraction_for_an_integer", "產品編號", QStringLiteral("1.5"),
     QStringLiteral("'1.5' is not a valid integer value for field '產品編號'")},
    {"integer_beyond_32_bits", "訂單號碼", QStringLiteral("99999999999"),
     QStringLiteral("99999999999 is not a valid value for field '訂單號碼'. The allowed range is "
                    "-2147483648 to 2147483647")},
    {"ten_digits_beyond_32_bits", "產品編號", QStringLiteral("3000000000"),
     QStringLiteral("3000000000 is not a valid value for field '產品編號'. The allowed range is "
                    "-2147483648 to 2147483647")},
    {"integer_beyond_15_digits", "產品編號", QStringLiteral("-12345678901234567890"),
     QStringLiteral("-1.23456789012346e+19 is not a valid value for field '產品編號'. The allowed "
                    "range is -2147483648 to 2147483647")},
    {"decimal_just_beyond_64_bits", "單價", QStringLiteral("922337203685477.5808"),
     QStringLiteral("922337203685478 is not a valid value for field '單價'. The allowed range is "
                    "-922337203685478 to 922337203685478")},
    {"decimal_just_below_64_bits", "單價", QStringLiteral("-922337203685477.5809"),
     QStringLiteral("-922337203685478 is not a valid value for field '單價'. The allowed range is "
                    "-922337203685478 to 922337203685478")},
    {"float_beyond_single_range", "折扣", QStringLiteral("3.5e38"),
     QStringLiteral("3.5e+38 is not a valid value for field '折扣'. The allowed range is "
                    "-3.40282346638529e+38 to 3.40282346638529e+38")},
    {"float_below_single_range", "折扣", QStringLiteral("-1e39"),
     QStringLiteral("-1e+39 is not a valid value for field '折扣'. The allowed range is "
                    "-3.40282346638529e+38 to 3.40282346638529e+38")},
    {"integer_beyond_16_bits", "數量", QStringLiteral("40000"),
     QStringLiteral(
         "40000 is not a valid value for field '數量'. The allowed range is -32768 to 32767")},
    {"negative_beyond_16_bits", "數量", QStringLiteral("-32769"),
     QStringLiteral(
         "-32769 is not a valid value for field '數量'. The allowed range is -32768 to 32767")},
    {"letters_for_a_decimal", "單價", QStringLiteral("abc"),
     QStringLiteral("'abc' is not a valid floating point value for field '單價'")},
    {"two_points_for_a_float", "折扣", QStringLiteral("0.1.2"),
     QStringLiteral("'0.1.2' is not a valid floating point value for field '折扣'")},
};

ON_EVERY_ENGINE_FOR_EACH(RefusedTextTest, testing::ValuesIn(refusedTextCases));

// No data set is opened here, so widths and alignment must come from the field objects alone. The
// customer code is as wide as its size, 5. Numbers align right, text and dates left.
TEST_F(OrderDataTest, FieldsShowTheirKindsWidthAndAlignment) {
  OrderComponents& order = components();
  EXPECT_EQ(order.orderNumber->DisplayWidth(), 10);
  EXPECT_EQ(order.customerCode->DisplayWidth(), 5);
  EXPECT_EQ(order.orderDate->DisplayWidth(), 18);
  EXPECT_EQ(order.freight->DisplayWidth(), 20);
  EXPECT_EQ(order.discount->DisplayWidth(), 10);
  EXPECT_EQ(order.orderNumber->Alignment(), data::TAlignment::taRightJustify);
  EXPECT_EQ(order.freight->Alignment(), data::TAlignment::taRightJustify);
  EXPECT_EQ(order.discount->Alignment(), data::TAlignment::taRightJustify);
  EXPECT_EQ(order.customerCode->Alignment(), data::TAlignment::taLeftJustify);
  EXPECT_EQ(order.orderDate->Alignment(), data::TAlignment::taLeftJustify);
  // The components set no label, so the field name stands in for it.
  EXPECT_EQ(order.customerCode->DisplayLabel(), QStringLiteral("客戶編號"));
}

struct TypedCharacterCase {
  const char* name;
  const char* fieldName;
  QChar character;
  bool accepted;
};

// Runs on SQLite alone: the check looks at one character at a time and neither opens a data set
// nor reads a row.
class TypedCharacterTest : public OrderDataTest,
                           public testing::WithParamInterface<TypedCharacterCase> {};

// IsValidChar judges a character without its position or the text around it, so a sign passes for
// an integer wherever it would be typed.
TEST_P(TypedCharacterTest, FieldAcceptsOnlyItsCharacters) {
  LocaleScope locale(QLocale(QLocale::German, QLocale::Germany));  // decimal comma
  data::TField* field = components().query->FieldByName(QString::fromUtf8(GetParam().fieldName));
  EXPECT_EQ(field->IsValidChar(GetParam().character), GetParam().accepted);
}

// The three numeric kinds differ: integers take no separator, decimals take the locale's separator
// but no exponent, floats take both. The last four characters are digits to Unicode, and
// QChar::isDigit() would accept them, so the fields have to test for '0' to '9' themselves.
const TypedCharacterCase typedCharacterCases[] = {
    {"integer_digit", "數量", QLatin1Char('7'), true},
    {"integer_sign", "數量", QLatin1Char('-'), true},
    {"integer_separator", "數量", QLatin1Char(','), false},
    {"integer_letter", "數量", QLatin1Char('e'), false},
    {"decimal_separator_of_the_locale", "單價", QLatin1Char(','), true},
    {"decimal_point_of_another_locale", "單價", QLatin1Char('.'), false},
    {"decimal_exponent", "單價", QLatin1Char('E'), false},
    {"float_exponent", "折扣", QLatin1Char('e'), true},
    {"float_separator", "折扣", QLatin1Char(','), true},
    {"float_letter", "折扣", QLatin1Char('x'), false},
    {"integer_fullwidth_digit", "數量", QChar(0xFF11), false},
    {"integer_arabic_indic_digit", "產品編號", QChar(0x0663), false},
    {"decimal_fullwidth_digit", "單價", QChar(0xFF15), false},
    {"float_fullwidth_digit", "折扣", QChar(0xFF10), false},
};

INSTANTIATE_TEST_SUITE_P(Characters, TypedCharacterTest, testing::ValuesIn(typedCharacterCases),
                         CaseName());

}  // namespace
