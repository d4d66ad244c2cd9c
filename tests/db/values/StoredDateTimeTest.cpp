// Stored dates read as day numbers: the common full shape, which has a quick way of its own, must
// read exactly as every other shape does.
#include <optional>

#include "GoogleTestSupport.h"
#include "db/values/StoredDateTime.h"

namespace {

// Runs a table of stored date texts through db::ParseStoredDateTime, one test per row, and
// compares each result with the row's day number. A row holding std::nullopt instead of a number
// is a text the parser must refuse.
struct DateCase {
  std::string name;
  const char* text;
  std::optional<double> days;
  friend void PrintTo(const DateCase& date, std::ostream* out) { *out << date.name; }
};

class StoredDateReading : public testing::TestWithParam<DateCase> {};

TEST_P(StoredDateReading, ReadsTheDayNumber) {
  // The doubles are compared exactly, with no tolerance, so a row's expected value has to round
  // just as the parser's result does.
  EXPECT_EQ(db::ParseStoredDateTime(QByteArrayView(GetParam().text)), GetParam().days);
}

// 1996-07-04 is day 35250 and 18:00 is 64800 of the day's 86400 seconds, hence 35250.75. Before
// day 0 the time is subtracted: 06:00 on day -1 gives -1.25, not -0.75.
INSTANTIATE_TEST_SUITE_P(
    Dates, StoredDateReading,
    testing::Values(
        DateCase{"Midnight", "1996-07-04 00:00:00", 35250},
        DateCase{"SixInTheEvening", "1996-07-04 18:00:00", 35250.75},
        DateCase{"SameAsWithAFractionOfZero", "1996-07-04 18:00:00", 35250 + (64800.0 + 0) / 86400},
        DateCase{"LastSecondOfALeapDay", "2000-02-29 23:59:59", 36585 + 86399.0 / 86400},
        DateCase{"BeforeTheEpochTheTimeCountsForward", "1899-12-29 06:00:00", -1.25},
        DateCase{"NoLeapDayInACenturyYear", "1900-02-29 00:00:00", std::nullopt},
        DateCase{"NoThirteenthMonth", "1996-13-01 00:00:00", std::nullopt},
        DateCase{"NoTwentyFourthHour", "1996-07-04 24:00:00", std::nullopt},
        DateCase{"NoSixtiethSecond", "1996-07-04 12:00:60", std::nullopt},
        DateCase{"LetterInTheYear", "19x6-07-04 00:00:00", std::nullopt},
        DateCase{"TInsteadOfTheBlank", "1996-07-04T18:00:00", 35250.75},
        DateCase{"DateAlone", "1996-07-04", 35250},
        DateCase{"WithFraction", "1996-07-04 18:00:00.5", 35250 + 64800.5 / 86400},
        DateCase{"WithoutSeconds", "1996-07-04 18:00", 35250.75}),
    CaseName());

}  // namespace
