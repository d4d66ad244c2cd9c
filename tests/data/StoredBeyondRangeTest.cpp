// A number in the file beyond its field's range (a wider column, a value another program wrote)
// shows as it is stored, and reading it as the field's type fails with the range message instead
// of yielding another number.

#include <limits>

#include "OrderDataTest.h"
#include "TestHelpers.h"

namespace {

struct StoredNumberCase {
  const char* name;
  const char* fieldName;  // of the orders table, or of the lines when `inLines`
  bool inLines;
  QString stored;  // SQL literal
  QString shown;
  // Decides which check runs: with a message the read must fail and `integer` is ignored, without
  // one the read must yield `integer`.
  QString readingMessage;  // of AsInteger; empty when it yields `integer`
  int integer;
};

// Each case changes one stored value by SQL and then reads it through the field that the opened
// table or query gives.
class StoredBeyondRangeTest : public OrderDataTest,
                              public testing::WithParamInterface<StoredNumberCase> {
 protected:
  // Stores one order, and one line if the case needs it, overwrites the named column and returns
  // its field. The UPDATE statements have no WHERE, which works because the table then holds a
  // single row.
  data::TField* openOn(const StoredNumberCase& number) {
    addOrders(1);
    if (number.inLines) {
      // The quantity starts at 1 because the table refuses anything not above 0.
      addLine(1, 1, QStringLiteral("1"), 1, QStringLiteral("0"));
      // Written before opening and by SQL, not through the field, so that the field meets a value
      // it did not accept itself. The order number stays 1, so openLinesOf(1) still finds the line
      // even when its product number was changed.
      database.exec(QStringLiteral("UPDATE 訂貨明細 SET %1 = %2")
                        .arg(QString::fromUtf8(number.fieldName), number.stored));
      components().openLinesOf(1);
      return components().query->FieldByName(QString::fromUtf8(number.fieldName));
    }
    database.exec(QStringLiteral("UPDATE 訂貨主檔 SET %1 = %2")
                      .arg(QString::fromUtf8(number.fieldName), number.stored));
    return openOrders().FieldByName(QString::fromUtf8(number.fieldName));
  }
};

TEST_P(StoredBeyondRangeTest, ShowsWhatIsStoredAndRefusesToReadItAsAnotherNumber) {
  const StoredNumberCase& number = GetParam();
  data::TField* field = openOn(number);

  EXPECT_EQ(field->DisplayText(), number.shown);
  EXPECT_EQ(field->Text(), number.shown);
  if (number.readingMessage.isEmpty()) {
    EXPECT_EQ(field->AsInteger(), number.integer);
  } else {
    // AsInteger must raise rather than wrap: 4294967297 is 2^32 + 1, and cut to 32 bits it would
    // read as a believable 1.
    EXPECT_EQ(MessageOf<data::EDatabaseError>([&] { field->AsInteger(); }), number.readingMessage);
  }
}

// The limits are inclusive: -2147483648 reads normally, while -2147483649, one lower, fails. The
// smallint field has its own limits, so 70000 fails there although it fits an int. The currency
// rows fail on the limits of int, since AsInteger is what reads them, and their display is
// unaffected.
const StoredNumberCase storedNumberCases[] = {
    {"integer_beyond_32_bits", "員工編號", false, "3000000000", "3000000000",
     "3000000000 is not a valid value for field '員工編號'. The allowed range is -2147483648 to "
     "2147483647",
     0},
    {"integer_beyond_64_bits", "員工編號", false, "1e300", "1e+300",
     "1e+300 is not a valid value for field '員工編號'. The allowed range is -2147483648 to "
     "2147483647",
     0},
    {"negative_integer_beyond_32_bits", "員工編號", false, "-2147483649", "-2147483649",
     "-2147483649 is not a valid value for field '員工編號'. The allowed range is -2147483648 to "
     "2147483647",
     0},
    {"smallest_integer", "員工編號", false, "-2147483648", "-2147483648", "",
     std::numeric_limits<int>::min()},
    {"smallint_beyond_16_bits", "數量", true, "70000", "70000",
     "70000 is not a valid value for field '數量'. The allowed range is -32768 to 32767", 0},
    {"integer_beyond_32_bits_in_the_lines", "產品編號", true, "4294967297", "4294967297",
     "4294967297 is not a valid value for field '產品編號'. The allowed range is -2147483648 to "
     "2147483647",
     0},
    {"currency_beyond_the_decimal_range", "運費", false, "1e20", "1e+20",
     "1e+20 is not a valid value for field '運費'. The allowed range is -2147483648 to 2147483647",
     0},
    {"currency_beyond_32_bits", "運費", false, "3000000000.5", "3000000000.5",
     "3000000000.5 is not a valid value for field '運費'. The allowed range is -2147483648 to "
     "2147483647",
     0},
};

INSTANTIATE_TEST_SUITE_P(StoredNumbers, StoredBeyondRangeTest, testing::ValuesIn(storedNumberCases),
                         CaseName());

}  // namespace

namespace {

// A decimal on the server with more digits than a double holds (numeric(19,4), as the sample tool
// makes 運費) shows every one of them.
struct ServerDecimalCase {
  const char* name;
  QString stored;  // SQL literal
  QString shown;
  // The double closest to `stored`, which AsFloat must return exactly.
  double nearest;
  // Every row here lies outside the int range, so there is no expected integer as in
  // StoredNumberCase.
  QString readingMessage;  // of AsInteger
};

class ServerDecimalBeyondRangeTest : public OrderDataFixture,
                                     public testing::WithParamInterface<ServerDecimalCase> {
 protected:
  // The fixture is fixed to PostgreSQL, whose numeric type keeps these decimals exactly.
  ServerDecimalBeyondRangeTest() : OrderDataFixture(Engine::Postgres) {}
};

TEST_P(ServerDecimalBeyondRangeTest, ShowsEveryDigitAndRefusesToReadItAsAnotherNumber) {
  const ServerDecimalCase& number = GetParam();
  addOrders(1);
  database.exec(QStringLiteral("UPDATE 訂貨主檔 SET 運費 = %1").arg(number.stored));
  data::TField* freight = openOrders().FieldByName(QStringLiteral("運費"));
  EXPECT_EQ(freight->DisplayText(), number.shown);
  EXPECT_EQ(freight->Text(), number.shown);
  // The text and the double part ways here: near 1e15 doubles lie 0.125 apart, so
  // 999999999999999.9999 becomes 1e15 while DisplayText keeps all nineteen digits.
  EXPECT_EQ(freight->AsFloat(), number.nearest);
  EXPECT_EQ(MessageOf<data::EDatabaseError>([&] { freight->AsInteger(); }), number.readingMessage);
}

// The messages quote the rounded double, not the stored decimal: 900000000000000.0001 is reported
// as 900000000000000.
const ServerDecimalCase serverDecimalCases[] = {
    {"largest_of_numeric_19_4", "999999999999999.9999", "999999999999999.9999", 1e15,
     "1e+15 is not a valid value for field '運費'. The allowed range is -2147483648 to "
     "2147483647"},
    {"smallest_of_numeric_19_4", "-999999999999999.9999", "-999999999999999.9999", -1e15,
     "-1e+15 is not a valid value for field '運費'. The allowed range is -2147483648 to "
     "2147483647"},
    {"within_the_decimal_range_beyond_a_double", "900000000000000.0001", "900000000000000.0001",
     900000000000000.0001,
     "900000000000000 is not a valid value for field '運費'. The allowed range is -2147483648 to "
     "2147483647"},
};

INSTANTIATE_TEST_SUITE_P(ServerDecimals, ServerDecimalBeyondRangeTest,
                         testing::ValuesIn(serverDecimalCases), CaseName());

}  // namespace
