#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "TestHelpers.h"
#include "data/DateTimeText.h"

namespace {

struct DaysCase {
  const char* name;
  double days;
};

// No calendar reaches these day counts: they give no date and no text, and never a wrapped one.
class DaysBeyondCalendar : public testing::TestWithParam<DaysCase> {};

TEST_P(DaysBeyondCalendar, GiveAnInvalidDateTimeAndNoText) {
  EXPECT_FALSE(data::DateTimeFromDays(GetParam().days).isValid());
  EXPECT_EQ(data::DateTimeText(GetParam().days), QString());
}

INSTANTIATE_TEST_SUITE_P(
    Days, DaysBeyondCalendar,
    testing::Values(DaysCase{"positive_infinity", std::numeric_limits<double>::infinity()},
                    DaysCase{"negative_infinity", -std::numeric_limits<double>::infinity()},
                    DaysCase{"not_a_number", std::nan("")}, DaysCase{"far_future", 1e300},
                    DaysCase{"far_past", -1e300}, DaysCase{"two_to_the_63", 9.3e18}),
    CaseName());

}  // namespace
