/*
 * Checks that a cursor gives back each row's own text, both as first read and after some rows
 * change. A recursive query fills a table with generated texts, and the test opens it through the
 * cursor. The same rows are read again with plain SQLite calls on the raw handle, and the two are
 * compared row by row. Several rows are then updated through the cursor and the comparison is
 * repeated without a refresh, so what the cursor holds must match the file by itself.
 */
#include <sqlite3.h>

#include <QString>
#include <optional>
#include <vector>

#include "EveryRow.h"
#include "GoogleTestSupport.h"
#include "TestDatabase.h"
#include "db/api/CellValue.h"

namespace {

// Texts of one column lie back to back in memory and each row finds its own from its
// neighbours' lengths; each case mixes in what breaks that chain.
struct TextLayoutCase {
  const char* name;
  // At least 18, because the test updates row 17.
  int rows;
  // Here i counts from 1, so cursor row 0 holds the text for i = 1.
  const char* text;  // SQL for the text of row i
};

using Texts = std::vector<std::optional<QString>>;

Texts StoredTexts(sqlite3* raw) {
  Texts texts;
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(raw, "SELECT c FROM t ORDER BY id", -1, &statement, nullptr);
  while (sqlite3_step(statement) == SQLITE_ROW) {
    if (sqlite3_column_type(statement, 0) == SQLITE_NULL) {
      texts.emplace_back();
    } else {
      // The text is fetched first, so that the byte count is that of its UTF-16 form; half of it
      // is the number of units. fromUtf16 copies them before the next step invalidates the
      // pointer.
      const auto* units = static_cast<const char16_t*>(sqlite3_column_text16(statement, 0));
      texts.emplace_back(QString::fromUtf16(units, sqlite3_column_bytes16(statement, 0) / 2));
    }
  }
  sqlite3_finalize(statement);
  return texts;
}

void ExpectSameTexts(const db::Cursor& cursor, const Texts& stored) {
  ASSERT_EQ(cursor.rowCount(), static_cast<int>(stored.size()));
  for (int row = 0; row < cursor.rowCount(); ++row) {
    const db::CellValue value = cursor.value(row, 1);
    // NULL and the empty text must stay distinct, so NULL becomes an empty optional.
    const std::optional<QString> held =
        value.isNull() ? std::nullopt : std::optional(value.text.toString());
    if (held != stored[row]) {
      FAIL() << "row " << row << " holds "
             << (held ? held->left(40).toStdString() : std::string("NULL"));
    }
  }
}

class TextColumnLayout : public testing::TestWithParam<TextLayoutCase> {};

TEST_P(TextColumnLayout, EveryRowReadsItsOwnTextAlsoAfterOthersChange) {
  TestDatabase database;
  database.execute(
      QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, c NVARCHAR(50));"
                     "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                     "INSERT INTO t SELECT i, %2 FROM n")
          .arg(GetParam().rows)
          .arg(QString::fromUtf8(GetParam().text)));
  auto connection = database.connect();
  auto cursor = OpenEveryRow(*connection, QStringLiteral("t"));
  ExpectSameTexts(*cursor, StoredTexts(database.raw()));

  // Rows at the start, inside and at the end of a group of rows change; the rest must not move.
  for (int row : {0, 5, 15, 16, 17, GetParam().rows - 1}) {
    // Even rows get a new text, such as 新16, and odd rows become NULL; the last row is odd in
    // every case below.
    cursor->updateRow(row, {{1, row % 2 ? QVariant() : QVariant(QStringLiteral("新%1").arg(row))}});
  }
  ExpectSameTexts(*cursor, StoredTexts(database.raw()));
}

// hex(zeroblob(n)) makes a text of 2n characters: 600000 gives 1200000.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextColumnLayout,
    testing::Values(
        TextLayoutCase{"ShortTexts", 100, "'客戶' || i"},
        TextLayoutCase{"NullsAndEmptyTextsBetween", 100,
                       "CASE i % 5 WHEN 0 THEN NULL WHEN 1 THEN '' ELSE '字' || i END"},
        TextLayoutCase{"GroupsThatStartWithNulls", 100,
                       "CASE WHEN i % 16 < 3 THEN NULL ELSE 'a' || i END"},
        TextLayoutCase{"LongTextsAmongShort", 200,
                       "CASE WHEN i % 7 = 0 THEN hex(zeroblob(150 + i)) ELSE 'b' || i END"},
        TextLayoutCase{"TextsAcrossSeveralMemoryChunks", 3000, "hex(zeroblob(400 + i % 37))"},
        TextLayoutCase{"ATextLongerThanAMemoryChunk", 40,
                       "CASE WHEN i = 20 THEN hex(zeroblob(600000)) ELSE 'c' || i END"}),
    [](const testing::TestParamInfo<TextLayoutCase>& info) { return info.param.name; });

}  // namespace
