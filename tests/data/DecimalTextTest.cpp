// Decimal text typed into a BCD field is read digit by digit: every digit up to the fourth place
// after the point survives, across the whole range of a 64-bit count of ten-thousandths.

#include "OrderDataTest.h"
#include "TestHelpers.h"

namespace {

struct DecimalTextCase {
  const char* name;
  QLocale locale;
  QString typed;
  QString kept;  // the field's text afterwards
};

class DecimalTextTest : public OrderDataTest,
                        public testing::WithParamInterface<DecimalTextCase> {};

TEST_P(DecimalTextTest, KeepsEveryDigitToTheFourthPlace) {
  LocaleScope locale(GetParam().locale);
  addOrders(1);
  addLine(1, 1, QStringLiteral("14"), 12, QStringLiteral("0"));
  components().openLinesOf(1);
  components().query->Edit();

  components().unitPrice->SetText(GetParam().typed);

  EXPECT_EQ(components().unitPrice->Text(), GetParam().kept);
}

const QLocale english(QLocale::English, QLocale::UnitedStates);
const QLocale german(QLocale::German, QLocale::Germany);

const DecimalTextCase decimalTextCases[] = {
    {"nineteen_digits", english, "123456789012345.6789", "123456789012345.6789"},
    {"largest", english, "922337203685477.5807", "922337203685477.5807"},
    {"smallest", english, "-922337203685477.5808", "-922337203685477.5808"},
    {"beyond_the_fourth_place_rounds_up", english, "0.00005", "0.0001"},
    {"negative_rounds_away_from_zero", english, "-0.00005", "-0.0001"},
    {"beyond_the_fourth_place_rounds_down", english, "2.00004999", "2"},
    {"rounding_carries_into_the_whole_part", english, "9.99995", "10"},
    {"exponent", english, "1.5e3", "1500"},
    {"negative_exponent", english, "12345e-8", "0.0001"},
    {"plus_sign_and_blanks", english, " +7.25 ", "7.25"},
    {"point_first", english, ".5", "0.5"},
    {"leading_zeros", english, "000123.4500", "123.45"},
    {"many_places_of_zero", english, "0.000000000000000000000001", "0"},
    {"decimal_comma", german, "98765432109876,5432", "98765432109876,5432"},
};

INSTANTIATE_TEST_SUITE_P(Decimals, DecimalTextTest, testing::ValuesIn(decimalTextCases),
                         CaseName());

}  // namespace
