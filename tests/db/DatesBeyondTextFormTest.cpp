#include <gtest/gtest.h>

#include <limits>

#include "GoogleTestSupport.h"
#include "TestDatabase.h"
#include "db/api/CellValue.h"
#include "db/store/TextArena.h"

namespace {

struct StoredDateCase {
  const char* name;
  double days;         // written into a DATETIME column
  const char* stored;  // typeof(c) || ' ' || c, as the file then holds it
};

// A table whose one row holds `day` in a DATETIME column.
void MakeOneDateRow(TestDatabase& database, const QString& day) {
  database.execute(QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, c DATETIME);"
                                  "INSERT INTO t VALUES (1, %1)")
                       .arg(day));
}

// A date is stored as text when its year has four digits and it falls on a whole second; any other
// day count is stored as the number itself, so that it reads back unchanged.
class StoredDates : public testing::TestWithParam<StoredDateCase> {};

TEST_P(StoredDates, ReadBackAsWritten) {
  TestDatabase database;
  MakeOneDateRow(database, QStringLiteral("'2000-01-01'"));
  auto connection = database.connect();
  auto cursor = connection->openTable(QStringLiteral("t"));
  cursor->updateRow(0, {{1, GetParam().days}});

  EXPECT_EQ(database.queryText("SELECT typeof(c) || ' ' || c FROM t"),
            QString::fromUtf8(GetParam().stored));
  // The column's numeric affinity keeps a whole number as an integer.
  const db::CellValue read = connection->openTable(QStringLiteral("t"))->value(0, 1);
  ASSERT_NE(read.kind, db::CellValue::Kind::Null);
  EXPECT_EQ(
      read.kind == db::CellValue::Kind::Integer ? static_cast<double>(read.integer) : read.real,
      GetParam().days);
}

constexpr double kInfinity = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Days, StoredDates,
    testing::Values(StoredDateCase{"first_day_of_year_0", -693959, "text 0000-01-01 00:00:00"},
                    StoredDateCase{"last_day_of_year_9999", 2958465, "text 9999-12-31 00:00:00"},
                    StoredDateCase{"half_a_second", 35250.5 + 0.5 / 86400, "real 35250.500005787"},
                    StoredDateCase{"year_10000", 2958466, "integer 2958466"},
                    StoredDateCase{"before_year_0", -693960, "integer -693960"},
                    StoredDateCase{"far_future", 1e300, "real 1.0e+300"},
                    StoredDateCase{"far_past", -1e300, "real -1.0e+300"},
                    StoredDateCase{"positive_infinity", kInfinity, "real Inf"},
                    StoredDateCase{"negative_infinity", -kInfinity, "real -Inf"}),
    CaseName());

TEST(StoredWholeDays, AnIntegerBeyondTheTextFormIsWrittenBackWithEveryDigit) {
  TestDatabase database;
  MakeOneDateRow(database, QStringLiteral("-216172782855292158"));
  auto connection = database.connect();
  auto cursor = connection->openTable(QStringLiteral("t"));
  const db::CellValue read = cursor->value(0, 1);
  ASSERT_EQ(read.kind, db::CellValue::Kind::Integer);
  cursor->insertRow(1, {{1, read.integer}});
  EXPECT_EQ(database.queryText("SELECT typeof(c) || ' ' || c FROM t WHERE id = 2"),
            QStringLiteral("integer -216172782855292158"));
}

TEST(TextArena, AnEmptyTextWithoutStorageTakesNoRoom) {
  db::TextArena arena;
  const db::TextArena::Span span = arena.append(QStringView());
  EXPECT_EQ(span.length, 0u);
  EXPECT_TRUE(arena.text(span.reference, span.length).isEmpty());
}

}  // namespace
