#include <QString>

#include "GoogleTestSupport.h"
#include "TestDatabase.h"
#include "db/CellValue.h"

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
  auto cursor = connection->openTable(QStringLiteral("t"));
  ExpectEveryRowExact(*cursor);
  // Fetched again into fresh blocks while the first result still holds its own.
  cursor->refresh();
  ExpectEveryRowExact(*cursor);
}

}  // namespace
