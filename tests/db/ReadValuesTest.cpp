/*
 * Checks how values stored by plain SQL come back through a cursor, on every engine or, for values
 * that do not fit their column, on SQLite alone. Each test makes its database with useEngine,
 * creates and fills table t through that database, and only then connects and opens the table, so
 * the cursor meets rows that are already there. Column types and row generators are worded per
 * engine, while the expected values are shared. The last test also changes texts through the
 * cursor and reads them again.
 */
#include <gtest/gtest.h>

#include <optional>

#include "EngineDatabase.h"
#include "EveryEngine.h"
#include "EveryRow.h"
#include "TestDatabase.h"
#include "db/api/CellValue.h"

namespace {

using Kind = db::CellValue::Kind;

// A table of one column of the given type on one engine, one row per stored value (SQL literals).
class EngineValues {
 protected:
  // Must run before the other methods, which all use database_. ReadValues and ReadMismatch call
  // it in SetUp; ReadDates calls it in the test body, where it unpacks the engine from its tuple.
  void useEngine(Engine engine) { database_ = MakeEngineDatabase(engine); }
  // Each literal goes in by its own INSERT and takes the next id, so the first is read at row 0,
  // the second at row 1, with the value in column 1. Literals become part of the SQL as they
  // stand: text must bring its quotes, and NULL must come without them.
  std::unique_ptr<db::Cursor> openColumn(const QString& type, const QStringList& literals) {
    database_->execute(QStringLiteral("CREATE TABLE t (id %1, c %2)")
                           .arg(engine_types::kNumberedKey.on(database_->engine()), type));
    for (const QString& literal : literals) {
      database_->execute(QStringLiteral("INSERT INTO t (c) VALUES (%1)").arg(literal));
    }
    return openTable();
  }
  std::unique_ptr<db::Cursor> openTable() {
    // Held in a member so that the connection outlives this call, as the returned cursor does.
    connection_ = database_->connect();
    return OpenEveryRow(*connection_, QStringLiteral("t"));
  }
  Engine engine() const { return database_->engine(); }

  std::unique_ptr<EngineDatabase> database_;
  // Declared after database_, so it is destroyed before the database it came from.
  std::unique_ptr<db::Connection> connection_;
};

class ReadValues : public EngineValues, public testing::TestWithParam<Engine> {
 protected:
  void SetUp() override { useEngine(GetParam()); }
};
ON_EVERY_ENGINE(ReadValues);

// The integer is the amount times 10,000: 32.38 gives 323800, and -0.0001, the smallest step,
// gives -1.
TEST_P(ReadValues, CurrencyReadsAsTenThousandths) {
  auto cursor =
      openColumn(engine_types::kCurrency.on(GetParam()), {"32.38", "5", "-0.0001", "NULL"});
  if (GetParam() == Engine::Sqlite) {
    // SQLite stores a whole amount as an integer, the others as reals: both must read alike.
    EXPECT_EQ(database_->queryText("SELECT typeof(c) FROM t WHERE id = 2"),
              QStringLiteral("integer"));
  }
  EXPECT_EQ(cursor->value(0, 1).kind, Kind::Integer);
  EXPECT_EQ(cursor->value(0, 1).integer, 323800);
  EXPECT_EQ(cursor->value(1, 1).integer, 50000);
  EXPECT_EQ(cursor->value(2, 1).integer, -1);
  EXPECT_TRUE(cursor->value(3, 1).isNull());
}

// 0.15 has no exact binary form, so the nearest single, once widened, shows as 0.150000005960464.
// 0.25 is exact and stays as it is.
TEST_P(ReadValues, SingleReadsAsTheSinglePrecisionValueWidened) {
  auto cursor = openColumn(engine_types::kSingle.on(GetParam()), {"0.15", "0.25"});
  EXPECT_EQ(cursor->value(0, 1).kind, Kind::Real);
  EXPECT_EQ(cursor->value(0, 1).real, static_cast<double>(0.15f));
  EXPECT_EQ(QString::number(cursor->value(0, 1).real, 'g', 15),
            QStringLiteral("0.150000005960464"));
  EXPECT_EQ(cursor->value(1, 1).real, 0.25);
}

struct DateCase {
  const char* name;
  const char* stored;             // SQL literal
  double days;                    // since 30 December 1899
  // Cases that leave it out are opened as kDateTime.
  std::optional<PerEngine> type;  // other than the date-time type
  friend void PrintTo(const DateCase& printed, std::ostream* out) { *out << printed.name; }
};

class ReadDates : public EngineValues,
                  public testing::TestWithParam<std::tuple<Engine, DateCase>> {};

TEST_P(ReadDates, ReadsDaysSinceTheEpoch) {
  const auto& [engine, date] = GetParam();
  useEngine(engine);
  auto cursor = openColumn(date.type.value_or(engine_types::kDateTime).on(engine),
                           {QString::fromUtf8(date.stored)});
  const db::CellValue value = cursor->value(0, 1);
  ASSERT_EQ(value.kind, Kind::Real);
  // 1e-9 of a day is under a tenth of a millisecond: enough for rounding, yet far below the half
  // second tested, which is about 5.8e-6 of a day.
  EXPECT_NEAR(value.real, date.days, 1e-9);
}

// The whole part is the day and the fraction the time of day: 18:00 on 4 July 1996 is 35250 +
// 0.75. Before the epoch the fraction is still the time since midnight, but is added away from
// zero: 29 December 1899 is -1, so 06:00 on it is -1 - 0.25 = -1.25, not -0.75.
ON_EVERY_ENGINE_FOR_EACH(
    ReadDates,
    testing::Values(DateCase{"date_alone_is_midnight", "'1996-07-04'", 35250},
                    DateCase{"date_and_time", "'1996-07-04 18:00:00'", 35250.75},
                    DateCase{"t_separator_and_minutes", "'1996-07-04T06:00'", 35250.25},
                    DateCase{"fraction_of_a_second", "'1996-07-04 00:00:00.5'",
                             35250 + 0.5 / 86400},
                    DateCase{"epoch", "'1899-12-30'", 0},
                    DateCase{"before_epoch_time_counts_forward", "'1899-12-29 06:00:00'", -1.25},
                    DateCase{"leap_day", "'2000-02-29 12:00:00'", 36585.5},
                    // A server's date-time column holds no time alone.
                    DateCase{"time_alone", "'12:00:00'", 0.5, PerEngine{"DATETIME", "time"}}));

// A value that does not fit its column comes as it was stored, without failing.
struct MismatchCase {
  const char* name;
  const char* declaredType;
  const char* stored;
  Kind kind;
  // Compared only when the kind is Text, so the Real case leaves it empty.
  const char* text;
};

// Only SQLite stores what does not fit: the server refuses it.
class ReadMismatch : public EngineValues, public testing::TestWithParam<MismatchCase> {
 protected:
  void SetUp() override { useEngine(Engine::Sqlite); }
};

TEST_P(ReadMismatch, ComesAsStored) {
  auto cursor = openColumn(QString::fromUtf8(GetParam().declaredType),
                           {QString::fromUtf8(GetParam().stored)});
  const db::CellValue value = cursor->value(0, 1);
  EXPECT_EQ(value.kind, GetParam().kind);
  if (value.kind == Kind::Text) {
    EXPECT_EQ(value.text.toString(), QString::fromUtf8(GetParam().text));
  }
}

// SQLite lets these columns keep text that is no number, which is how such rows get in. The number
// 12 turns into text on storing, because a type name containing CHAR gives the column text
// affinity. 30 February has the form of a date but does not exist, so it stays text. The blob's
// bytes 41 42 43 are the letters ABC.
INSTANTIATE_TEST_SUITE_P(
    Stored, ReadMismatch,
    testing::Values(
        MismatchCase{"text_in_datetime", "DATETIME", "'next Tuesday'", Kind::Text, "next Tuesday"},
        MismatchCase{"impossible_date", "DATETIME", "'1996-02-30'", Kind::Text, "1996-02-30"},
        MismatchCase{"empty_text_in_datetime", "DATETIME", "''", Kind::Text, ""},
        MismatchCase{"text_in_integer", "INTEGER", "'abc'", Kind::Text, "abc"},
        MismatchCase{"fraction_in_integer", "INTEGER", "2.5", Kind::Real, ""},
        MismatchCase{"text_in_currency", "CURRENCY", "'n/a'", Kind::Text, "n/a"},
        MismatchCase{"number_in_text_column", "NVARCHAR(5)", "12", Kind::Text, "12"},
        MismatchCase{"blob_in_text_column", "TEXT", "x'414243'", Kind::Text, "ABC"}),
    CaseName());

TEST_P(ReadValues, TextKeepsEveryCharacter) {
  // Each of these characters takes three bytes in UTF-8, so the text is 210,000 bytes long, more
  // than a 16-bit length can count.
  const QString longText = QString(70000, u'長');
  // SQLite keeps text longer than its column's size; the server refuses it, so there the column
  // has none.
  auto cursor = openColumn(PerEngine{"NVARCHAR(5)", "text"}.on(GetParam()),
                           {"'台北市大安區'", "''", "NULL", "'" + longText + "'", "'𠀀 emoji 😀'"});
  EXPECT_EQ(cursor->value(0, 1).text.toString(), QStringLiteral("台北市大安區"));
  // Empty text and NULL must stay apart: this row is Text with nothing in it, the next one is
  // null.
  EXPECT_EQ(cursor->value(1, 1).kind, Kind::Text);
  EXPECT_TRUE(cursor->value(1, 1).text.isEmpty());
  EXPECT_TRUE(cursor->value(2, 1).isNull());
  EXPECT_EQ(cursor->value(3, 1).text.toString(), longText);
  // The first character and the emoji lie outside the 16-bit range, so each is a surrogate pair in
  // a QString.
  EXPECT_EQ(cursor->value(4, 1).text.toString(), QStringLiteral("𠀀 emoji 😀"));
}

// Counts 0, 1, ... below %1 as the column i of a row source, in each engine's words.
const PerEngine kCounting{
    "(WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1 - 1) "
    "SELECT i FROM n) AS n",
    "generate_series(0, %1 - 1) AS n(i)"};

TEST_P(ReadValues, ManyRowsKeepTheirValues) {
  using namespace engine_types;
  database_->execute(
      QStringLiteral("CREATE TABLE t (id %1 PRIMARY KEY, name %2, day %3)")
          .arg(kInteger.on(engine()), Text(40).on(engine()), kDateTime.on(engine())));
  const PerEngine dayAfter{"date('1996-07-04', '+' || ((i + 1) % 1000) || ' days')",
                           "date '1996-07-04' + (i + 1) % 1000"};
  // Both pieces go in through one arg call, so nothing inside them is taken for a placeholder. The
  // `% 1000` in dayAfter is SQL's remainder.
  database_->execute(QStringLiteral("INSERT INTO t SELECT i + 1, '收貨人' || (i + 1), %1 FROM %2")
                         .arg(dayAfter.on(engine()), kCounting.on(engine()).arg(50000)));
  auto cursor = openTable();
  ASSERT_EQ(cursor->rowCount(), 50000);
  // Row 0 has id 1 and day 35251; row 49999 has id 50000, whose remainder is 0, so its day is
  // 35250 again.
  for (int row : {0, 16383, 16384, 49999}) {
    EXPECT_EQ(cursor->value(row, 0).integer, row + 1);
    EXPECT_EQ(cursor->value(row, 1).text.toString(), QStringLiteral("收貨人%1").arg(row + 1));
    EXPECT_EQ(cursor->value(row, 2).real, 35250 + (row + 1) % 1000);
  }
}

// Texts of every length, empty ones and long ones among them, cross many chunk boundaries of the
// store; each must come back whole, and so must texts changed afterwards.
TEST_P(ReadValues, TextsOfEveryLengthSurviveChunkBoundariesAndChanges) {
  using namespace engine_types;
  database_->execute(QStringLiteral("CREATE TABLE t (id %1 PRIMARY KEY, note %2)")
                         .arg(kInteger.on(engine()), kMemo.on(engine())));
  // hex(zeroblob(300)) is 600 zeros, or '00' 300 times, and each pair becomes '字a'. That matches
  // repeat on the server and gives 600 characters, more than the 299 the longest row takes.
  const PerEngine pattern300{"replace(hex(zeroblob(300)), '00', '字a')", "repeat('字a', 300)"};
  // Key 299 gets 299 characters. Key 300 gets an empty text, since 300 % 300 is 0 while 300 % 7 is
  // 6; key 0 and the other multiples of 7 get NULL.
  database_->execute(QStringLiteral("INSERT INTO t SELECT i, CASE WHEN i % 7 = 0 THEN NULL "
                                    "ELSE substr(%1, 1, i % 300) END FROM %2")
                         .arg(pattern300.on(engine()), kCounting.on(engine()).arg(4000)));
  auto cursor = openTable();
  const QString pattern = QString(QStringLiteral("字a")).repeated(300);
  ASSERT_EQ(cursor->rowCount(), 4000);
  // The server returns rows in the order it stores them, which need not be the key's.
  const auto expected = [&](int row) { return pattern.left(cursor->value(row, 0).integer % 300); };
  for (int row = 0; row < 4000; ++row) {
    const db::CellValue value = cursor->value(row, 1);
    if (cursor->value(row, 0).integer % 7 == 0) {
      ASSERT_TRUE(value.isNull()) << row;
    } else {
      ASSERT_EQ(value.text.toString(), expected(row)) << row;
    }
  }
  // Three neighbouring rows become long, null and empty in turn; row 299, just before them, must
  // still read as it was stored.
  cursor->updateRow(301, {{1, pattern.left(280)}});
  cursor->updateRow(302, {{1, QVariant()}});
  cursor->updateRow(303, {{1, QStringLiteral("")}});
  EXPECT_EQ(cursor->value(301, 1).text.toString(), pattern.left(280));
  EXPECT_TRUE(cursor->value(302, 1).isNull());
  EXPECT_EQ(cursor->value(303, 1).kind, Kind::Text);
  EXPECT_EQ(cursor->value(299, 1).text.toString(), expected(299));
}

}  // namespace
