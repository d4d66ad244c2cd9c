#include <sqlite3.h>

#include <QString>
#include <vector>

#include "EveryRow.h"
#include "GoogleTestSupport.h"
#include "TestDatabase.h"
#include "db/api/CellValue.h"

namespace {

// A number column keeps 4-byte slots while its values allow and moves to 8-byte ones at the first
// value that needs it; each case brings that value at another moment.
struct NumberLayoutCase {
  const char* name;
  const char* value;        // SQL for the value of row i, of 2000 rows, in a BIGINT column
  long long assignedValue;  // then given to row 7 through the cursor
};

// Each row's value as the file holds it: typeof and the value as text.
std::vector<QString> StoredValues(sqlite3* raw) {
  std::vector<QString> values;
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(raw, "SELECT typeof(c) || ' ' || quote(c) FROM t ORDER BY id", -1, &statement,
                     nullptr);
  while (sqlite3_step(statement) == SQLITE_ROW) {
    values.push_back(
        QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))));
  }
  sqlite3_finalize(statement);
  return values;
}

QString HeldValue(const db::CellValue& value) {
  switch (value.kind) {
    case db::CellValue::Kind::Null:
      return QStringLiteral("null NULL");
    case db::CellValue::Kind::Integer:
      return QStringLiteral("integer %1").arg(value.integer);
    case db::CellValue::Kind::Real:
      return QStringLiteral("real %1").arg(value.real, 0, 'g', 17);
    case db::CellValue::Kind::Text:
      return QStringLiteral("text '%1'").arg(value.text);
  }
  return {};
}

void ExpectSameValues(const db::Cursor& cursor, const std::vector<QString>& stored) {
  ASSERT_EQ(cursor.rowCount(), static_cast<int>(stored.size()));
  for (int row = 0; row < cursor.rowCount(); ++row) {
    const QString held = HeldValue(cursor.value(row, 1));
    if (held != stored[row]) {
      FAIL() << "row " << row << " holds " << held.toStdString() << ", the file "
             << stored[row].toStdString();
    }
  }
}

class NumberColumnLayout : public testing::TestWithParam<NumberLayoutCase> {};

TEST_P(NumberColumnLayout, EveryRowReadsWhatTheFileHolds) {
  TestDatabase database;
  database.execute(
      QStringLiteral(
          "CREATE TABLE t (id INTEGER PRIMARY KEY, c BIGINT);"
          "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
          "INSERT INTO t SELECT i, %1 FROM n")
          .arg(QString::fromUtf8(GetParam().value)));
  auto connection = database.connect();
  auto cursor = OpenEveryRow(*connection, QStringLiteral("t"));
  ExpectSameValues(*cursor, StoredValues(database.raw()));

  cursor->updateRow(7, {{1, QVariant(GetParam().assignedValue)}});
  ExpectSameValues(*cursor, StoredValues(database.raw()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NumberColumnLayout,
    testing::Values(
        NumberLayoutCase{"SmallIntegersAndNulls", "CASE WHEN i % 3 = 0 THEN NULL ELSE i - 1000 END",
                         -2147483648LL},
        NumberLayoutCase{"ALargeIntegerAfterSmallOnes",
                         "CASE WHEN i = 1500 THEN 2147483648 ELSE -i END", 5},
        NumberLayoutCase{"ALargeIntegerAssignedLater", "i", 9007199254740993LL},
        NumberLayoutCase{"ANegativeLargeIntegerFirst",
                         "CASE WHEN i = 1 THEN -2147483649 ELSE i END", 1},
        NumberLayoutCase{"AFractionAmongIntegers", "CASE WHEN i = 1200 THEN 0.5 ELSE i END", 2},
        NumberLayoutCase{"TextAmongIntegers", "CASE WHEN i = 1999 THEN 'x' || i ELSE i END", 3}),
    [](const testing::TestParamInfo<NumberLayoutCase>& info) { return info.param.name; });

}  // namespace
