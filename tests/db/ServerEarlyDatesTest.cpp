// Dates outside the years 1 to 9999 on a server: one read is written back as the server sent it
// (in the guard of a change, which compares every value read for a delete), and one the program
// writes goes in the server's own form for it.
#include <algorithm>
#include <memory>

#include "FakeServerTable.h"
#include "GoogleTestSupport.h"
#include "TestDatabase.h"
#include "TestServer.h"
#include "db/api/Connection.h"
#include "db/values/StoredDateTime.h"

namespace {

using test_support::FakeServer;
using test_support::FakeStatement;
using test_support::FakeValue;

struct SentDateCase {
  std::string name;
  unsigned type;
  QByteArray sent;  // as the server writes it
  friend void PrintTo(const SentDateCase& date, std::ostream* out) { *out << date.name; }
};

// The values bound to the first statement that starts with `start`.
std::vector<FakeValue> ParametersOf(const FakeServer& server, const QByteArray& start) {
  for (const FakeStatement& statement : server.statements()) {
    if (statement.text.startsWith(start)) return statement.parameters;
  }
  return {};
}

class DateFromTheServer : public testing::TestWithParam<SentDateCase> {};

TEST_P(DateFromTheServer, IsWrittenBackAsTheServerSentIt) {
  const SentDateCase& date = GetParam();
  FakeServer server;
  ScriptTable(server, FakeTable{date.type, {date.sent, date.sent}});
  std::unique_ptr<db::Connection> connection = db::OpenConnection(server.connectionString());
  std::unique_ptr<db::Cursor> table = connection->openTable(QStringLiteral("t"));
  ASSERT_EQ(table->rowCount(), 2);
  EXPECT_EQ(table->value(0, 1).kind, db::CellValue::Kind::Text);
  EXPECT_EQ(table->value(0, 1).text.toString(), QString::fromUtf8(date.sent));

  table->updateRow(0, {{1, 35000.0}});  // 28 October 1995
  table->deleteRow(1);
  const std::vector<FakeValue> updateGuard = ParametersOf(server, "UPDATE ");
  EXPECT_NE(std::find(updateGuard.begin(), updateGuard.end(), FakeValue(date.sent)),
            updateGuard.end());
  const std::vector<FakeValue> deleteGuard = ParametersOf(server, "DELETE ");
  EXPECT_NE(std::find(deleteGuard.begin(), deleteGuard.end(), FakeValue(date.sent)),
            deleteGuard.end());
}

using namespace fake_type;

INSTANTIATE_TEST_SUITE_P(
    Dates, DateFromTheServer,
    testing::Values(
        // Year 0 in ISO 8601 is 1 BC, a form PostgreSQL itself neither writes nor reads.
        SentDateCase{"DateOfYear0", kDate, "0000-02-10"},
        SentDateCase{"TimestampOfYear0", kTimestamp, "0000-02-10 10:00:00"},
        SentDateCase{"TimestampWithTimeZoneOfYear0", kTimestampTz, "0000-02-10 10:00:00+00"},
        SentDateCase{"DateBeforeChrist", kDate, "0001-02-10 BC"},
        SentDateCase{"TimestampWithTimeZoneBeforeChrist", kTimestampTz,
                     "0001-02-10 10:00:00+08:06 BC"},
        SentDateCase{"DateOfYear10000", kDate, "10000-01-01"},
        SentDateCase{"Infinity", kDate, "infinity"}),
    CaseName());

// A date the program writes outside the years ISO dates write goes in the server's own form.
struct WrittenDateCase {
  std::string name;
  QString declaration;
  double days;
  QString stored;  // the server's text of it
  friend void PrintTo(const WrittenDateCase& date, std::ostream* out) { *out << date.name; }
};

class DateToTheServer : public testing::TestWithParam<WrittenDateCase> {};

TEST_P(DateToTheServer, IsStoredAsThatDate) {
  test_support::TestServer server;
  server.execute(QStringLiteral("CREATE TABLE t (k integer PRIMARY KEY, d %1); "
                                "INSERT INTO t VALUES (1, '2000-01-01')")
                     .arg(GetParam().declaration));
  std::unique_ptr<db::Cursor> table =
      db::OpenConnection(server.connectionString())->openTable(QStringLiteral("t"));
  table->updateRow(0, {{1, GetParam().days}});
  EXPECT_EQ(server.scalar(QStringLiteral("SELECT d::text FROM t")).toString(), GetParam().stored);
}

INSTANTIATE_TEST_SUITE_P(
    Dates, DateToTheServer,
    testing::Values(
        WrittenDateCase{"DateOfYear0", "date", db::DaysFromCivil(0, 2, 10), "0001-02-10 BC"},
        WrittenDateCase{"TimestampOfYear0", "timestamp", db::DaysFromCivil(0, 2, 10) - 0.25,
                        "0001-02-10 06:00:00 BC"},
        WrittenDateCase{"DateOf44BC", "date", db::DaysFromCivil(-43, 3, 15), "0044-03-15 BC"},
        WrittenDateCase{"DateOfYear10000", "date", db::DaysFromCivil(10000, 1, 1), "10000-01-01"}),
    CaseName());

}  // namespace
