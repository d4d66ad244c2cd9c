// The day arithmetic both engines count dates with: a calendar date and its day number must give
// each other back across the epoch, leap rules and the years before 1, and a time of day rounded
// up to midnight must move to the next day on either side of the epoch.
#include "GoogleTestSupport.h"
#include "db/values/CivilDays.h"

namespace {

struct CivilCase {
  std::string name;
  int year;
  int month;
  int day;
  double days;
  friend void PrintTo(const CivilCase& civil, std::ostream* out) { *out << civil.name; }
};

class CivilDays : public testing::TestWithParam<CivilCase> {};

TEST_P(CivilDays, DateAndDayNumberGiveEachOtherBack) {
  const CivilCase& civil = GetParam();
  EXPECT_EQ(db::DaysFromCivil(civil.year, civil.month, civil.day), civil.days);
  const db::CivilDate date = db::CivilFromDays(static_cast<std::int64_t>(civil.days));
  EXPECT_EQ(date.year, civil.year);
  EXPECT_EQ(date.month, static_cast<unsigned>(civil.month));
  EXPECT_EQ(date.day, static_cast<unsigned>(civil.day));
}

INSTANTIATE_TEST_SUITE_P(Dates, CivilDays,
                         testing::Values(CivilCase{"Epoch", 1899, 12, 30, 0},
                                         CivilCase{"DayBefore", 1899, 12, 29, -1},
                                         CivilCase{"NoLeapDayIn1900", 1900, 3, 1, 61},
                                         CivilCase{"LeapDayOf2000", 2000, 2, 29, 36585},
                                         CivilCase{"FirstDayOfYearOne", 1, 1, 1, -693593},
                                         CivilCase{"OneBeforeChrist", 0, 2, 10, -693919},
                                         CivilCase{"LastDayOf9999", 9999, 12, 31, 2958465},
                                         CivilCase{"FiveDigitYear", 10000, 1, 1, 2958466}),
                         CaseName());

struct SplitCase {
  std::string name;
  double days;
  std::int64_t unitsPerDay;
  db::DayAndTime parts;
  friend void PrintTo(const SplitCase& split, std::ostream* out) { *out << split.name; }
};

class SplitDays : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitDays, GivesTheDayAndTheTimeIntoIt) {
  const db::DayAndTime parts = db::SplitDays(GetParam().days, GetParam().unitsPerDay);
  EXPECT_EQ(parts.day, GetParam().parts.day);
  EXPECT_EQ(parts.units, GetParam().parts.units);
}

INSTANTIATE_TEST_SUITE_P(
    Times, SplitDays,
    testing::Values(
        SplitCase{"Noon", 35250.5, 86400, {35250, 43200}},
        SplitCase{"BeforeTheEpochTheTimeCountsForward", -1.25, 86400, {-1, 21600}},
        SplitCase{"RoundsUpToTheNextMidnight", 35250 + 0.9999999999, 86400, {35251, 0}},
        SplitCase{"RoundsUpToTheNextMidnightBeforeTheEpoch", -1.9999999999, 86400, {0, 0}},
        SplitCase{"Microseconds", 0.5 + 1.0 / 86400000000, 86400000000LL, {0, 43200000001}}),
    CaseName());

}  // namespace
