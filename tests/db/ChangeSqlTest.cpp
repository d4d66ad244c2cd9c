// The statements a row change sends, as each engine writes them: both engines build them with
// the same parts and differ only in quoting and markers ("?" against "$n"). The texts are the
// ones each engine sent before the parts were shared.
#include <optional>

#include "GoogleTestSupport.h"
#include "db/cursor/ChangeSql.h"
#include "db/engines/postgres/ServerStatement.h"
#include "db/engines/sqlite/BoundSql.h"
#include "db/engines/sqlite/SqliteStatement.h"

namespace {

// Selects the ChangeSql call that ChangeText makes and the clauses that follow it: an insert gets
// no WHERE, a delete no RETURNING, an update both.
enum class Change { Insert, Update, Delete };

// Columns are given as indexes into kColumnNames: 0 is id, 1 is Unit Price, 2 is we"ird. One case
// holds the complete text for both engines, so a change to the shared parts shows in both tests.
struct ChangeSqlCase {
  std::string name;
  Change change;
  // Their order is the order of the written list, not that of the table: {2, 1} sets we"ird first,
  // then Unit Price. An insert with an empty list must come out as DEFAULT VALUES.
  std::vector<int> changedColumns;
  // The columns the WHERE guards, for each engine: SQLite finds the row again by its key (the
  // values are checked before, under the write lock); the server guards by the values too.
  std::vector<int> sqliteGuards;
  // The WHERE conditions follow this order, and on the server their markers count on from the SET
  // list: {0, 2, 1} after two changed columns takes $3, $4 and $5.
  std::vector<int> serverGuards;
  const char* sqliteText;
  const char* serverText;
  friend void PrintTo(const ChangeSqlCase& sqlCase, std::ostream* out) { *out << sqlCase.name; }
};

// "id", "Unit Price" and a name holding a double quote.
const std::vector<QString> kColumnNames = {QStringLiteral("id"), QStringLiteral("Unit Price"),
                                           QStringLiteral("we\"ird")};

// Pairs each column with its own index as the value. Another value would do as well, since
// ChangeText ignores it and the tests compare text.
std::vector<db::ColumnValue> ValuesOf(const std::vector<int>& columns) {
  std::vector<db::ColumnValue> values;
  for (int column : columns) values.emplace_back(column, QVariant(column));
  return values;
}

// Writes a change as a writer does: the statement, its guard, then the row it returns.
template <typename Statement, typename WriteMarker, typename WriteGuard>
QString ChangeText(const db::ChangeSql<Statement>& sql, const ChangeSqlCase& sqlCase,
                   const std::vector<int>& guards, WriteMarker writeMarker, WriteGuard writeGuard) {
  // One statement object collects the change, its guard and its RETURNING, so the server's marker
  // numbers run on from one part to the next.
  Statement statement;
  const std::vector<db::ColumnValue> values = ValuesOf(sqlCase.changedColumns);
  // Drops the value it is handed and writes just the engine's marker, the part of a value that
  // shows in the text.
  const auto writeValue = [&](Statement& written, const db::ColumnValue&) { writeMarker(written); };
  switch (sqlCase.change) {
    case Change::Insert:
      sql.insert(statement, values, writeValue);
      break;
    case Change::Update:
      sql.update(statement, values, writeValue);
      break;
    case Change::Delete:
      sql.remove(statement);
      break;
  }
  // An insert has no existing row to find, so its guard lists are empty and are not read.
  if (sqlCase.change != Change::Insert) {
    // The callback gets a position in guards, not a column, so guards[index] must turn it into one
    // first: in {0, 2, 1}, position 1 is column 2.
    sql.where(statement, guards.size(), [&](Statement& guard, std::size_t index) {
      writeGuard(guard, sql.name(guards[index]));
    });
  }
  // The row comes back with the columns of kColumnNames in table order, whichever were changed; a
  // delete's text ends at its guard.
  if (sqlCase.change != Change::Delete) sql.returning(statement);
  return statement.text();
}

class ChangeStatements : public testing::TestWithParam<ChangeSqlCase> {};

TEST_P(ChangeStatements, SqliteSendsItsText) {
  // The table name goes in already quoted, while the column names go in bare and are quoted by the
  // function passed last, which doubles an inner quote: we"ird becomes "we""ird".
  const db::ChangeSql<db::sqlite::BoundSql> sql(QStringLiteral("\"main\".\"order details\""),
                                                kColumnNames, db::sqlite::QuotedIdentifier);
  const auto marker = [](db::sqlite::BoundSql& statement) {
    // The binder does nothing because the statement is not run here; the test reads its text
    // alone.
    statement.marker([](sqlite3_stmt*, int) {});
  };
  const QString text = ChangeText(sql, GetParam(), GetParam().sqliteGuards, marker,
                                  [&](db::sqlite::BoundSql& guard, const QString& name) {
                                    // In SQLite, IS compares like = but also finds null equal to
                                    // null, where = would give null and match no row.
                                    guard << name << QStringLiteral(" IS ");
                                    marker(guard);
                                  });
  EXPECT_EQ(text, QString::fromUtf8(GetParam().sqliteText));
}

TEST_P(ChangeStatements, TheServerIsSentItsText) {
  using db::postgres::ServerStatement;
  const db::ChangeSql<ServerStatement> sql(QStringLiteral("\"public\".\"order details\""),
                                           kColumnNames, db::postgres::QuotedServerName);
  const auto marker = [](ServerStatement& statement) {
    // A null serves as the parameter, since its value does not appear in the text; adding it
    // writes the next $n.
    statement.parameter(db::postgres::ServerValue::Null(0));
  };
  const QString text = ChangeText(sql, GetParam(), GetParam().serverGuards, marker,
                                  [&](ServerStatement& guard, const QString& name) {
                                    guard << name << QStringLiteral(" = ");
                                    marker(guard);
                                  });
  EXPECT_EQ(text, QString::fromUtf8(GetParam().serverText));
}

// The update of two columns lists them against table order, so a SET list put into table order
// would fail, while RETURNING has to stay in table order.
INSTANTIATE_TEST_SUITE_P(
    Changes, ChangeStatements,
    testing::Values(
        ChangeSqlCase{
            "InsertOfTwoColumns",
            Change::Insert,
            {1, 2},
            {},
            {},
            R"(INSERT INTO "main"."order details" ("Unit Price", "we""ird") VALUES (?, ?))"
            R"( RETURNING "id", "Unit Price", "we""ird")",
            R"(INSERT INTO "public"."order details" ("Unit Price", "we""ird"))"
            R"( VALUES ($1, $2) RETURNING "id", "Unit Price", "we""ird")"},
        ChangeSqlCase{"InsertWithoutValues",
                      Change::Insert,
                      {},
                      {},
                      {},
                      R"(INSERT INTO "main"."order details" DEFAULT VALUES)"
                      R"( RETURNING "id", "Unit Price", "we""ird")",
                      R"(INSERT INTO "public"."order details" DEFAULT VALUES)"
                      R"( RETURNING "id", "Unit Price", "we""ird")"},
        ChangeSqlCase{"UpdateOfOneColumn",
                      Change::Update,
                      {1},
                      {0},
                      {0, 1},
                      R"(UPDATE "main"."order details" SET "Unit Price" = ? WHERE "id" IS ?)"
                      R"( RETURNING "id", "Unit Price", "we""ird")",
                      R"(UPDATE "public"."order details" SET "Unit Price" = $1)"
                      R"( WHERE "id" = $2 AND "Unit Price" = $3)"
                      R"( RETURNING "id", "Unit Price", "we""ird")"},
        ChangeSqlCase{"UpdateOfTwoColumns",
                      Change::Update,
                      {2, 1},
                      {0},
                      {0, 2, 1},
                      R"(UPDATE "main"."order details" SET "we""ird" = ?, "Unit Price" = ?)"
                      R"( WHERE "id" IS ? RETURNING "id", "Unit Price", "we""ird")",
                      R"(UPDATE "public"."order details" SET "we""ird" = $1, "Unit Price" = $2)"
                      R"( WHERE "id" = $3 AND "we""ird" = $4 AND "Unit Price" = $5)"
                      R"( RETURNING "id", "Unit Price", "we""ird")"},
        ChangeSqlCase{"Delete",
                      Change::Delete,
                      {},
                      {0},
                      {0, 1, 2},
                      R"(DELETE FROM "main"."order details" WHERE "id" IS ?)",
                      R"(DELETE FROM "public"."order details")"
                      R"( WHERE "id" = $1 AND "Unit Price" = $2 AND "we""ird" = $3)"}),
    CaseName());

}  // namespace
