#include <QString>

#include "EveryRow.h"
#include "GoogleTestSupport.h"
#include "TestDatabase.h"
#include "db/api/CellValue.h"

namespace {

// Enough rows that each column's values fill several large blocks, which a helper thread makes
// ready while the rows are fetched.
constexpr int kRows = 600000;

QString Label(int row) {
  return QStringLiteral("第%1列").arg(row);
}

void ExpectEveryRowExact(const db::Cursor& cursor) {
  ASSERT_EQ(cursor.rowCount(), kRows);
  for (int row = 0; row < kRows; ++row) {
    const int id = row + 1;
    const db::CellValue amount = cursor.value(row, 1);
    const db::CellValue label = cursor.value(row, 2);
    if (cursor.value(row, 0).integer != id || amount.real != id * 0.5 || label.text != Label(id)) {
      FAIL() << "row " << row << " reads " << amount.real << " "
             << label.text.toString().toStdString();
    }
  }
}

TEST(LargeResult, EveryRowReadsBackExactlyAcrossManyBlocks) {
  TestDatabase database;
  database.execute(
      QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, amount FLOAT, label NVARCHAR(20));"
                     "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                     "INSERT INTO t SELECT i, i * 0.5, '第' || i || '列' FROM n")
          .arg(kRows));
  auto connection = database.connect();
  auto cursor = OpenEveryRow(*connection, QStringLiteral("t"));
  ExpectEveryRowExact(*cursor);
  // Fetched again into fresh blocks while the first result still holds its own.
  RefreshEveryRow(*cursor);
  ExpectEveryRowExact(*cursor);
}

bool SameValue(const db::CellValue& first, const db::CellValue& second) {
  return first.kind == second.kind && first.integer == second.integer &&
         (first.real == second.real || (first.real != first.real && second.real != second.real)) &&
         first.text == second.text;
}

// Values of every storage class in columns of every kind of field, a table of them many times
// over (stored a batch at a time beside the fetch) and the same values once (stored as fetched):
// each row reads the same in both.
TEST(LargeResult, UnusualValuesReadTheSameInALargeResultAsInASmallOne) {
  constexpr int kRepeats = 400;
  TestDatabase database;
  const QString columns = QStringLiteral(
      "(id INTEGER PRIMARY KEY, d DATETIME, c CURRENCY, n NVARCHAR(10), s SINGLE, i INTEGER, "
      "m MEMO)");
  database.execute(
      QStringLiteral(
          "CREATE TABLE once %1; CREATE TABLE many %1;"
          "INSERT INTO once (d, c, n, s, i, m) VALUES "
          "('1996-07-04 10:30:00', 32.38, 'abc', 0.1, 7, 'x'),"
          "(NULL, NULL, NULL, NULL, NULL, NULL),"
          "('not a date', 'x', 42, 'y', 1.5, 3.25),"
          "(35000.25, 12345678901234, x'E7ACAC', x'00', 'text', x'41'),"
          "('', '', '', '', '', ''),"
          "('1996-07-04', 1e300, '第一列', 1e40, 9223372036854775807, '');"
          "WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < %2) "
          "INSERT INTO many SELECT NULL, d, c, n, s, i, m FROM n, once ORDER BY k, once.id")
          .arg(columns)
          .arg(kRepeats));
  auto connection = database.connect();
  const auto once = OpenEveryRow(*connection, QStringLiteral("once"));
  const auto many = OpenEveryRow(*connection, QStringLiteral("many"));
  ASSERT_EQ(many->rowCount(), once->rowCount() * kRepeats);
  for (int row = 0; row < many->rowCount(); ++row) {
    for (int column = 1; column < static_cast<int>(once->columns().size()); ++column) {
      const db::CellValue expected = once->value(row % once->rowCount(), column);
      ASSERT_TRUE(SameValue(many->value(row, column), expected))
          << "row " << row << " column " << column << " reads "
          << many->value(row, column).text.toString().toStdString() << " instead of "
          << expected.text.toString().toStdString();
    }
  }
}

}  // namespace
