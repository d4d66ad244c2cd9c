/*
 * Checks what a cursor reports about its result: each column's name, type, size, precision, scale,
 * key, origin and whether it can be written, and whether the rows can be modified at all. A test
 * creates its tables, connects, opens a table by name or a command by its text, and then reads
 * columns() and canModify(). Suites that take an Engine run each case on both SQLite and
 * PostgreSQL, with a separate expectation where the two differ; the others check how SQLite reads
 * declared types, untyped columns and clashing names. The tables are mostly empty, so a
 * description has to come from the declaration, except for SQLite's expressions, whose values
 * decide.
 */
#include <gtest/gtest.h>

#include <optional>

#include "EngineDatabase.h"
#include "EveryEngine.h"
#include "TestDatabase.h"
#include "db/api/ColumnDescription.h"

namespace {

using db::ColumnType;

// What a column is described as.
struct Description {
  ColumnType type;
  // The defaults describe a writable column without size or digits, so a case states just what
  // departs from them: {ColumnType::WideString, 20} is a text of size 20, and {ColumnType::BCD, 0,
  // 12, 3} has twelve digits, three of them decimals.
  int size = 0;
  int precision = 0;
  int scale = 0;
  bool updatable = true;
};

// A column type both engines know, as each spells it, and its description.
struct EngineTypeCase {
  const char* name;
  PerEngine declaration;  // of the column "c"; "c" is the key when it says PRIMARY KEY
  Description described;
  // It replaces the shared description as a whole and is not merged with it: for "numeric" the
  // server expects Description{ColumnType::BCD}, so its precision is 0 and not the 18 of SQLite.
  std::optional<Description> onServer;  // where the server differs on purpose
  // The result refers into the case itself, so it must not outlive the case; the parameter of a
  // running test lives long enough.
  const Description& expected(Engine engine) const {
    return engine == Engine::Postgres && onServer ? *onServer : described;
  }
  // Google Test finds this by argument lookup and prints the name in its messages in place of the
  // object's bytes.
  friend void PrintTo(const EngineTypeCase& printed, std::ostream* out) { *out << printed.name; }
};

// The parameter pairs an engine with a case, so one case gives a test per engine and a failure
// tells which of them disagrees.
class EngineColumnType : public testing::TestWithParam<std::tuple<Engine, EngineTypeCase>> {};

TEST_P(EngineColumnType, DescribesTheColumnAsTheDataLayerBindsIt) {
  const auto& [engine, column] = GetParam();
  std::unique_ptr<EngineDatabase> database = MakeEngineDatabase(engine);
  const QString declaration = column.declaration.on(engine);
  // The declaration's own text decides, matched by case, so a key in the case table has to be
  // spelled PRIMARY KEY in capitals.
  const bool isKey = declaration.contains(QStringLiteral("PRIMARY KEY"));
  // When c is no key, a second column k becomes the key, because without one the server could not
  // modify the table and the canModify() check below would fail. k comes after c, so c stays the
  // first column.
  database->execute(
      QStringLiteral("CREATE TABLE t (c %1%2)")
          .arg(declaration, isKey ? QString() : QStringLiteral(", k integer PRIMARY KEY")));
  std::unique_ptr<db::Cursor> cursor = database->connect()->openTable(QStringLiteral("t"));
  // This refers into the cursor, which therefore has to stay alive until the last check.
  const db::ColumnDescription& described = cursor->columns().at(0);
  const Description& expected = column.expected(engine);
  // The names are compared as well as the values, so a mismatch can be read as type names.
  EXPECT_EQ(db::ColumnTypeName(described.type), db::ColumnTypeName(expected.type));
  EXPECT_EQ(described.type, expected.type);
  EXPECT_EQ(described.size, expected.size);
  EXPECT_EQ(described.precision, expected.precision);
  EXPECT_EQ(described.scale, expected.scale);
  EXPECT_EQ(described.updatable, expected.updatable);
  // Cases need no field for this, because it goes with the type. An identity column that is no key
  // is still AutoInc on the server, so numbering does not imply key.
  EXPECT_EQ(described.autoIncrement, expected.type == ColumnType::AutoInc);
  EXPECT_EQ(described.key, isKey);
  EXPECT_EQ(described.originTable, QStringLiteral("t"));
  EXPECT_EQ(described.originColumn, QStringLiteral("c"));
  // Modifying the rows and writing this column are separate matters: a table with a bytea column
  // can be modified although that column is not updatable.
  EXPECT_TRUE(cursor->canModify());
}

// The server's description of types that are passed on as text: a Memo without size that cannot be
// updated.
const Description kReadOnlyText{ColumnType::Memo, 0, 0, 0, false};

// Whole numbers change type between nine and ten digits: the largest with nine, 999999999, fits a
// 32-bit integer, whose limit is 2147483647, while ten digits can exceed it and so stay BCD. A
// serial column counts as AutoInc when it is the key and as a plain Integer otherwise, whereas an
// identity column on the server is AutoInc either way.
ON_EVERY_ENGINE_FOR_EACH(
    EngineColumnType,
    testing::Values(
        EngineTypeCase{"numbered_key",
                       {"INTEGER PRIMARY KEY AUTOINCREMENT",
                        "integer GENERATED ALWAYS AS IDENTITY PRIMARY KEY"},
                       {ColumnType::AutoInc, 0, 0, 0, false}},
        EngineTypeCase{"serial_key",
                       {"INTEGER PRIMARY KEY", "serial PRIMARY KEY"},
                       {ColumnType::AutoInc, 0, 0, 0, false}},
        // SQLite numbers only its key.
        EngineTypeCase{"identity_that_is_no_key",
                       {"INTEGER", "integer GENERATED ALWAYS AS IDENTITY"},
                       {ColumnType::Integer},
                       Description{ColumnType::AutoInc, 0, 0, 0, false}},
        EngineTypeCase{"serial_that_is_no_key", {"INTEGER", "serial"}, {ColumnType::Integer}},
        EngineTypeCase{"integer", {"INTEGER", "integer"}, {ColumnType::Integer}},
        EngineTypeCase{"smallint", {"SMALLINT", "smallint"}, {ColumnType::SmallInt}},
        EngineTypeCase{"bigint", {"BIGINT", "bigint"}, {ColumnType::LargeInt}},
        EngineTypeCase{"currency", {"CURRENCY", "numeric(19,4)"}, {ColumnType::BCD, 0, 19, 4}},
        EngineTypeCase{
            "decimal_with_scale", {"DECIMAL(12, 3)", "numeric(12,3)"}, {ColumnType::BCD, 0, 12, 3}},
        EngineTypeCase{"whole_number_of_ten_digits",
                       {"NUMERIC(10,0)", "numeric(10)"},
                       {ColumnType::BCD, 0, 10, 0}},
        EngineTypeCase{
            "whole_number_below_ten_digits", {"DECIMAL(9,0)", "numeric(9)"}, {ColumnType::Integer}},
        // SQLite takes eighteen digits where none are declared; the server says none.
        EngineTypeCase{"numeric_without_precision",
                       {"NUMERIC", "numeric"},
                       {ColumnType::BCD, 0, 18, 0},
                       Description{ColumnType::BCD}},
        EngineTypeCase{"single", {"SINGLE", "real"}, {ColumnType::Single}},
        // The same word, another precision: REAL is a double on SQLite, a single on the server.
        EngineTypeCase{
            "real", {"REAL", "real"}, {ColumnType::Float}, Description{ColumnType::Single}},
        EngineTypeCase{"double", {"DOUBLE", "double precision"}, {ColumnType::Float}},
        EngineTypeCase{"datetime", {"DATETIME", "timestamp"}, {ColumnType::DateTime}},
        EngineTypeCase{"timestamp_with_time_zone",
                       {"TIMESTAMP", "timestamp with time zone"},
                       {ColumnType::DateTime}},
        EngineTypeCase{"date", {"date", "date"}, {ColumnType::DateTime}},
        EngineTypeCase{"time", {"TIME", "time"}, {ColumnType::DateTime}},
        EngineTypeCase{"varchar", {"VARCHAR(20)", "varchar(20)"}, {ColumnType::WideString, 20}},
        EngineTypeCase{"char", {"CHAR(3)", "char(3)"}, {ColumnType::WideString, 3}},
        EngineTypeCase{"text", {"TEXT", "text"}, {ColumnType::Memo}},
        // Anything else: SQLite reads it by the kind of value it holds, the server as its text,
        // which cannot be written back.
        EngineTypeCase{"binary", {"BLOB", "bytea"}, {ColumnType::Unknown}, kReadOnlyText},
        EngineTypeCase{"boolean", {"BOOLEAN", "boolean"}, {ColumnType::Float}, kReadOnlyText},
        EngineTypeCase{"uuid", {"UUID", "uuid"}, {ColumnType::Float}, kReadOnlyText}));

struct DeclaredTypeCase {
  const char* name;
  // It is put right after the column's name in CREATE TABLE, so it can carry a constraint too, as
  // "INT PRIMARY KEY" does.
  const char* columnDefinition;  // of the only column "c" of a table
  // For unlisted names SQLite's affinity rules look for parts of the name in a fixed order, INT
  // first, then CHAR, CLOB and TEXT, and REAL, FLOA and DOUB later. "FLOATING POINT" is therefore
  // an Integer, for the INT inside POINT, although FLOA comes earlier in the name.
  ColumnType type;
  // A declared length can also change the type: TEXT(255) is a WideString of size 255, while a
  // text type without a length is a Memo of size 0.
  int size = 0;
  int precision = 0;
  int scale = 0;
};

class DescribeDeclaredType : public testing::TestWithParam<DeclaredTypeCase> {};

TEST_P(DescribeDeclaredType, GivesTypeSizePrecisionAndScale) {
  const DeclaredTypeCase& parameters = GetParam();
  TestDatabase database;
  // c is the table's sole column, and most cases give it no key, so SQLite identifies the rows by
  // a rowid that was not declared.
  database.execute(QStringLiteral("CREATE TABLE t (c %1)").arg(parameters.columnDefinition));
  auto cursor = database.connect()->openTable(QStringLiteral("t"));
  // An assertion, not an expectation, because the next line reads element 0 and must not do so on
  // an empty list.
  ASSERT_EQ(cursor->columns().size(), 1u) << "a hidden rowid must not show";
  const db::ColumnDescription& column = cursor->columns()[0];
  EXPECT_EQ(db::ColumnTypeName(column.type), db::ColumnTypeName(parameters.type));
  EXPECT_EQ(column.type, parameters.type);
  EXPECT_EQ(column.size, parameters.size);
  EXPECT_EQ(column.precision, parameters.precision);
  EXPECT_EQ(column.scale, parameters.scale);
  // SQLite makes a key column an alias of the rowid only for the exact type INTEGER. "INT PRIMARY
  // KEY" is therefore an ordinary Integer and must not be reported as numbered.
  EXPECT_EQ(column.autoIncrement, parameters.type == ColumnType::AutoInc);
}

// SQLite's own type names and the names other tools declare; the types both engines know are in
// EngineColumnType below.
INSTANTIATE_TEST_SUITE_P(
    Types, DescribeDeclaredType,
    testing::Values(
        DeclaredTypeCase{"int_primary_key_is_no_rowid", "INT PRIMARY KEY", ColumnType::Integer},
        DeclaredTypeCase{"int", "INT", ColumnType::Integer},
        DeclaredTypeCase{"long", "Long", ColumnType::Integer},
        DeclaredTypeCase{"short", "short", ColumnType::SmallInt},
        DeclaredTypeCase{"tinyint", "TINYINT", ColumnType::Word},
        DeclaredTypeCase{"byte", "BYTE", ColumnType::Word},
        DeclaredTypeCase{"money", "money", ColumnType::BCD, 0, 19, 4},
        DeclaredTypeCase{"float4", "FLOAT4", ColumnType::Single},
        DeclaredTypeCase{"float", "FLOAT", ColumnType::Float},
        DeclaredTypeCase{"nvarchar", "NVARCHAR(5)", ColumnType::WideString, 5},
        DeclaredTypeCase{"text_with_size", "TEXT(255)", ColumnType::WideString, 255},
        DeclaredTypeCase{"nvarchar_blank_before_size", "nvarchar (40)", ColumnType::WideString, 40},
        DeclaredTypeCase{"memo", "MEMO", ColumnType::Memo},
        DeclaredTypeCase{"longtext", "LONGTEXT", ColumnType::Memo},
        DeclaredTypeCase{"clob", "CLOB", ColumnType::Memo},
        // Names outside the list above, read as SQLite reads them, in SQLite's order.
        DeclaredTypeCase{"int4", "INT4", ColumnType::Integer},
        DeclaredTypeCase{"mediumint", "MEDIUMINT", ColumnType::Integer},
        DeclaredTypeCase{"unsigned_int", "UNSIGNED INT", ColumnType::Integer},
        DeclaredTypeCase{"floating_point_contains_int", "FLOATING POINT", ColumnType::Integer},
        DeclaredTypeCase{"varying_char_with_size", "LONG VARCHAR(30)", ColumnType::WideString, 30},
        DeclaredTypeCase{"clob_without_size", "DBCLOB", ColumnType::Memo},
        DeclaredTypeCase{"text_without_size", "TINYTEXT", ColumnType::Memo},
        DeclaredTypeCase{"real_like", "REAL4", ColumnType::Float},
        DeclaredTypeCase{"floa", "FLOAT64", ColumnType::Float},
        DeclaredTypeCase{"doub", "DOUBLE UNSIGNED", ColumnType::Float},
        DeclaredTypeCase{"datetime2", "DATETIME2", ColumnType::DateTime},
        DeclaredTypeCase{"smalldatetime", "SMALLDATETIME", ColumnType::DateTime},
        DeclaredTypeCase{"time_with_zone", "TIME WITH TIME ZONE", ColumnType::DateTime}),
    CaseName());

// A table column without a declared type holds values of any kind; its description must not
// depend on which rows the table happens to hold.
struct UntypedColumnCase {
  const char* name;
  // The text follows VALUES as it stands, one bracketed group per row. Each group gives c alone,
  // and SQLite fills in id.
  const char* rows;  // inserted into t (c) before it is opened; empty for none
};

class DescribeUntypedColumn : public testing::TestWithParam<UntypedColumnCase> {};

// Opens the table after its rows are in, so a description that looked at stored values would have
// the chance to go wrong here.
TEST_P(DescribeUntypedColumn, IsUnknownWithRowsOrWithout) {
  TestDatabase database;
  // id is the key that lets the table be modified; it also puts c at index 1, which is the column
  // checked below.
  database.execute(QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, c)"));
  // INSERT needs at least one group after VALUES, so the case without rows has to skip the
  // statement.
  if (*GetParam().rows) {
    database.execute(QStringLiteral("INSERT INTO t (c) VALUES %1").arg(GetParam().rows));
  }
  auto cursor = database.connect()->openTable(QStringLiteral("t"));
  ASSERT_EQ(cursor->columns().size(), 2u);
  EXPECT_EQ(db::ColumnTypeName(cursor->columns()[1].type), db::ColumnTypeName(ColumnType::Unknown));
  EXPECT_TRUE(cursor->canModify());
}

// Two cases hold the same values, 1 and 'a', in opposite order, so a type taken from the first row
// would differ between them.
INSTANTIATE_TEST_SUITE_P(Rows, DescribeUntypedColumn,
                         testing::Values(UntypedColumnCase{"no_rows", ""},
                                         UntypedColumnCase{"integer_first", "(1), ('a')"},
                                         UntypedColumnCase{"text_first", "('a'), (1)"},
                                         UntypedColumnCase{"real_first", "(1.5)"},
                                         UntypedColumnCase{"only_null", "(NULL)"}),
                         CaseName());

// Columns of an expression: on SQLite their values decide, the server gives the expression's
// type.
struct ExpressionCase {
  const char* name;
  const char* select;
  // The type on both engines unless onServer is set; when it is set, this one holds for SQLite
  // alone.
  ColumnType type;
  std::optional<ColumnType> onServer;  // where the server differs
  friend void PrintTo(const ExpressionCase& printed, std::ostream* out) { *out << printed.name; }
};

// Like the column types above, each expression runs once per engine, with the engine as the first
// part of the parameter.
class DescribeExpression : public testing::TestWithParam<std::tuple<Engine, ExpressionCase>> {};

TEST_P(DescribeExpression, IsTypedAndCannotBeWrittenBack) {
  const auto& [engine, expression] = GetParam();
  std::unique_ptr<EngineDatabase> database = MakeEngineDatabase(engine);
  // The NULL goes in first on purpose for SQLite, where it says nothing about the type: n * 2
  // yields NULL and then 4, and the description has to be LargeInt from the second value.
  database->execute(QStringLiteral("CREATE TABLE t (n INTEGER); INSERT INTO t VALUES (NULL), (2)"));
  auto cursor = database->connect()->openCommand(QString::fromUtf8(expression.select), {});
  ASSERT_EQ(cursor->columns().size(), 1u);
  // value_or falls back to the shared type, so a case such as "text", which is a Memo on both
  // engines, leaves onServer out.
  const ColumnType expected =
      engine == Engine::Postgres ? expression.onServer.value_or(expression.type) : expression.type;
  EXPECT_EQ(cursor->columns()[0].type, expected);
  // An expression comes from no table column, so there is nowhere to write a new value: the origin
  // is empty, the column is not updatable, and the result as a whole cannot be modified.
  EXPECT_TRUE(cursor->columns()[0].originTable.isEmpty());
  EXPECT_FALSE(cursor->columns()[0].updatable);
  EXPECT_FALSE(cursor->canModify());
}

// The fraction gives 0.5 for n = 2, a Float on SQLite, while PostgreSQL takes 4.0 as numeric and
// so answers BCD. Without a row SQLite has no value to go by and says Unknown; the server still
// knows that integer plus integer is Integer. A bare NULL resolves to text there, hence Memo.
ON_EVERY_ENGINE_FOR_EACH(
    DescribeExpression,
    testing::Values(
        ExpressionCase{"integer", "SELECT n * 2 FROM t", ColumnType::LargeInt, ColumnType::Integer},
        ExpressionCase{"fraction", "SELECT n / 4.0 FROM t", ColumnType::Float, ColumnType::BCD},
        ExpressionCase{"text", "SELECT 'x' || n FROM t", ColumnType::Memo},
        ExpressionCase{"all_null", "SELECT NULL FROM t", ColumnType::Unknown, ColumnType::Memo},
        ExpressionCase{"no_rows", "SELECT n + 1 FROM t WHERE 1 = 0", ColumnType::Unknown,
                       ColumnType::Integer}));

// Keeps the order of the result's columns, since a name depends on the ones settled before it.
QStringList NamesOf(const db::Cursor& cursor) {
  QStringList names;
  for (const db::ColumnDescription& column : cursor.columns()) names.append(column.name);
  return names;
}

// Names are compared without regard to case and a taken one gets the first free number. The sixth
// column, A, clashes with a, and A_1 with a_1, so it becomes A_2. The column really named a_1
// finds its name gone and becomes a_1_1. The nameless ones take COLUMN1 and COLUMN2, so the last
// column, which asks for COLUMN1, ends as COLUMN1_1.
TEST(DescribeColumns, NamelessAndDuplicateColumnsAreRenamed) {
  TestDatabase database;
  database.execute(QStringLiteral("CREATE TABLE t (a INTEGER, b INTEGER, a_1 INTEGER)"));
  auto cursor = database.connect()->openCommand(
      QStringLiteral("SELECT a, b AS a, a_1, 1 AS \"\", 2 AS \"\", b AS A, 3 AS COLUMN1 FROM t"),
      {});
  // Each name is settled in order: the second "a" takes "a_1" before the column named a_1 comes.
  EXPECT_EQ(NamesOf(*cursor),
            (QStringList{"a", "a_1", "a_1_1", "COLUMN1", "COLUMN2", "A_2", "COLUMN1_1"}));
}

using EngineDescribeColumns = testing::TestWithParam<Engine>;
// This suite's parameter is the engine alone, so GetParam() below can be passed straight to on()
// and MakeEngineDatabase.
ON_EVERY_ENGINE(EngineDescribeColumns);

// Follows a command, not a table opened by name, so keys and origins have to be traced from the
// result back to the table behind it.
TEST_P(EngineDescribeColumns, KeysOriginsAndUpdatableFlagsOfTheDrillDownQuery) {
  std::unique_ptr<EngineDatabase> database = MakeEngineDatabase(GetParam());
  using namespace engine_types;
  // The key spans two columns, the case in which neither may be taken for a numbered key even
  // though both are integers.
  database->execute(
      QStringLiteral("CREATE TABLE \"訂貨明細\" (\"訂單號碼\" %1 NOT NULL, \"產品編號\" "
                     "%1 NOT NULL, \"單價\" %2, PRIMARY KEY (\"訂單號碼\", \"產品編號\"))")
          .arg(kInteger.on(GetParam()), kCurrency.on(GetParam())));
  // Both engines are given the same text, with "?" as the marker and a line break at the end, and
  // both have to accept it. The table is empty, so the description cannot lean on a fetched row.
  auto cursor = database->connect()->openCommand(
      QStringLiteral("Select * From 訂貨明細 Where 訂單號碼 = ?\r\n"),
      {{QStringLiteral("OrderNumber"), db::CommandParameter::Type::Integer, 10248}});
  ASSERT_EQ(cursor->columns().size(), 3u);
  const auto& columns = cursor->columns();
  EXPECT_TRUE(columns[0].key);
  EXPECT_TRUE(columns[1].key);
  EXPECT_FALSE(columns[2].key);
  EXPECT_EQ(columns[2].originTable, QStringLiteral("訂貨明細"));
  EXPECT_EQ(columns[2].originColumn, QStringLiteral("單價"));
  EXPECT_EQ(columns[0].type, ColumnType::Integer) << "a key of two columns is not numbered";
  EXPECT_TRUE(cursor->canModify());
  // Key columns are included: being part of the key does not stop a column from being written,
  // only being numbered by the database does, as the next test shows.
  for (const auto& column : columns) EXPECT_TRUE(column.updatable) << column.name.toStdString();
}

// The counterpart of the two-column key: here a single key is filled in by the database, so it
// must be refused for writing while the rest of the row is not.
TEST_P(EngineDescribeColumns, TheDatabaseNumberedKeyIsNotUpdatable) {
  std::unique_ptr<EngineDatabase> database = MakeEngineDatabase(GetParam());
  database->execute(
      QStringLiteral("CREATE TABLE t (id %1, v %2)")
          .arg(engine_types::kNumberedKey.on(GetParam()), engine_types::kMemo.on(GetParam())));
  auto cursor = database->connect()->openTable(QStringLiteral("t"));
  // The rows stay modifiable although one column is not, so a caller has to ask both canModify()
  // and the column's own flag.
  EXPECT_TRUE(cursor->canModify());
  EXPECT_FALSE(cursor->columns()[0].updatable);
  EXPECT_TRUE(cursor->columns()[0].key);
  EXPECT_TRUE(cursor->columns()[1].updatable);
}

// A result whose rows cannot be written back, on every engine unless it says otherwise.
struct NotModifiableCase {
  const char* name;
  const char* openText;             // a table name when it has no blank, otherwise a command
  bool modifiableOnSqlite = false;  // SQLite writes a table without a key by its hidden rowid
  friend void PrintTo(const NotModifiableCase& printed, std::ostream* out) { *out << printed.name; }
};

// The engine is part of the parameter because one case, the table without a key, has a different
// answer on each of them.
class NotModifiable : public testing::TestWithParam<std::tuple<Engine, NotModifiableCase>> {};

// Opens the case's table or command and expects the cursor and its columns to agree that nothing
// can be written.
TEST_P(NotModifiable, ReportsCanModifyFalse) {
  const auto& [engine, result] = GetParam();
  std::unique_ptr<EngineDatabase> database = MakeEngineDatabase(engine);
  // One script serves the whole suite: t and u have a key of one column, lines a key of two, plain
  // none, and tv is a view over t. A new case can use these names without touching the set-up.
  database->execute(
      QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, v TEXT);"
                     "CREATE TABLE u (id INTEGER PRIMARY KEY, t_id INTEGER);"
                     "CREATE TABLE lines (a INTEGER, b INTEGER, v TEXT, PRIMARY KEY (a, b));"
                     "CREATE TABLE plain (v TEXT);"
                     "CREATE VIEW tv AS SELECT * FROM t;"
                     "INSERT INTO t VALUES (1, 'x'); INSERT INTO u VALUES (1, 1)"));
  const QString text = QString::fromUtf8(result.openText);
  auto connection = database->connect();
  // The blank decides the route: "tv" and "plain" are opened as tables, while the SELECT texts go
  // through openCommand without parameters.
  auto cursor =
      text.contains(u' ') ? connection->openCommand(text, {}) : connection->openTable(text);
  // Both conditions are needed: the flag in the case speaks for SQLite alone, and the server
  // refuses the keyless table as it does the rest.
  const bool modifiable = engine == Engine::Sqlite && result.modifiableOnSqlite;
  EXPECT_EQ(cursor->canModify(), modifiable);
  // The columns follow the result as a whole. In "SELECT id, v, length(v) FROM t", id and v are
  // real columns of t, yet they are not updatable either.
  for (const auto& column : cursor->columns()) EXPECT_EQ(column.updatable, modifiable);
}

// Part of a key is as useless as none: in lines, one value of a can belong to several rows with
// different b, so a row could not be found again. The table plain appears twice because the way it
// is opened matters: by name it is writable on SQLite, through a SELECT it is not.
ON_EVERY_ENGINE_FOR_EACH(
    NotModifiable,
    testing::Values(NotModifiableCase{"view_as_table", "tv"},
                    NotModifiableCase{"view_in_command", "SELECT * FROM tv"},
                    NotModifiableCase{"two_tables",
                                      "SELECT t.id, t.v, u.t_id FROM t JOIN u ON u.t_id = t.id"},
                    NotModifiableCase{"expression_column", "SELECT id, v, length(v) FROM t"},
                    NotModifiableCase{"key_not_selected", "SELECT v FROM t"},
                    NotModifiableCase{"part_of_key_not_selected", "SELECT a, v FROM lines"},
                    NotModifiableCase{"no_key_in_command", "SELECT v FROM plain"},
                    NotModifiableCase{"table_without_a_key", "plain", true}));

}  // namespace
