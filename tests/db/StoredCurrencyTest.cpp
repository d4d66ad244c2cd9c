#include <gtest/gtest.h>

#include <limits>

#include "TestDatabase.h"

namespace {

// A currency amount written through the cursor, in ten-thousandths, and what the file must hold.
struct StoredCurrencyCase {
  const char* name;
  qint64 tenThousandths;
  int storageClass;  // SQLITE_INTEGER or SQLITE_FLOAT
  qint64 integer;    // when stored as an INTEGER
  double real;       // when stored as a REAL: the double nearest the decimal amount
};

class StoredCurrency : public testing::TestWithParam<StoredCurrencyCase> {};

TEST_P(StoredCurrency, IsTheIntegerOrTheNearestReal) {
  TestDatabase database;
  database.execute(QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, price CURRENCY)"));
  auto cursor = database.connect()->openTable(QStringLiteral("t"));
  cursor->insertRow(0, {{1, GetParam().tenThousandths}});

  sqlite3_stmt* statement = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(database.raw(), "SELECT price FROM t", -1, &statement, nullptr),
            SQLITE_OK);
  ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
  const int storageClass = sqlite3_column_type(statement, 0);
  const qint64 integer = sqlite3_column_int64(statement, 0);
  const double real = sqlite3_column_double(statement, 0);
  sqlite3_finalize(statement);

  ASSERT_EQ(storageClass, GetParam().storageClass);
  if (storageClass == SQLITE_INTEGER) {
    EXPECT_EQ(integer, GetParam().integer);
  } else {
    EXPECT_EQ(real, GetParam().real);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Amounts, StoredCurrency,
    testing::Values(StoredCurrencyCase{"whole", 50000, SQLITE_INTEGER, 5, 0},
                    StoredCurrencyCase{"largest_whole",
                                       std::numeric_limits<qint64>::max() / 10000 * 10000,
                                       SQLITE_INTEGER, 922337203685477, 0},
                    StoredCurrencyCase{"four_places", 123456, SQLITE_FLOAT, 0, 12.3456},
                    StoredCurrencyCase{"one_ten_thousandth", -1, SQLITE_FLOAT, 0, -0.0001},
                    // Beyond 2^53 ten-thousandths a double holds fewer digits than the amount has.
                    StoredCurrencyCase{"nineteen_digits", 5258986265376043509, SQLITE_FLOAT, 0,
                                       525898626537604.4},
                    StoredCurrencyCase{"largest", std::numeric_limits<qint64>::max(), SQLITE_FLOAT,
                                       0, 922337203685477.5807},
                    StoredCurrencyCase{"smallest", std::numeric_limits<qint64>::min(), SQLITE_FLOAT,
                                       0, -922337203685477.5808}),
    CaseName());

}  // namespace
