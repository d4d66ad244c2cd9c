#include <gtest/gtest.h>

#include "TestDatabase.h"
#include "db/ColumnDescription.h"

namespace {

using db::ColumnType;

struct DeclaredTypeCase {
  const char* name;
  const char* columnDefinition;  // of the only column "c" of a table
  ColumnType type;
  int size = 0;
  int precision = 0;
  int scale = 0;
};

class DescribeDeclaredType : public testing::TestWithParam<DeclaredTypeCase> {};

TEST_P(DescribeDeclaredType, GivesTypeSizePrecisionAndScale) {
  const DeclaredTypeCase& parameters = GetParam();
  TestDatabase database;
  database.execute(QStringLiteral("CREATE TABLE t (c %1)").arg(parameters.columnDefinition));
  auto cursor = database.connect()->openTable(QStringLiteral("t"));
  ASSERT_EQ(cursor->columns().size(), 1u) << "a hidden rowid must not show";
  const db::ColumnDescription& column = cursor->columns()[0];
  EXPECT_EQ(db::ColumnTypeName(column.type), db::ColumnTypeName(parameters.type));
  EXPECT_EQ(column.type, parameters.type);
  EXPECT_EQ(column.size, parameters.size);
  EXPECT_EQ(column.precision, parameters.precision);
  EXPECT_EQ(column.scale, parameters.scale);
  EXPECT_EQ(column.autoIncrement, parameters.type == ColumnType::AutoInc);
}

INSTANTIATE_TEST_SUITE_P(
    Types, DescribeDeclaredType,
    testing::Values(
        DeclaredTypeCase{"integer_primary_key", "INTEGER PRIMARY KEY", ColumnType::AutoInc},
        DeclaredTypeCase{"integer_primary_key_autoincrement", "integer primary key autoincrement",
                         ColumnType::AutoInc},
        DeclaredTypeCase{"int_primary_key_is_no_rowid", "INT PRIMARY KEY", ColumnType::Integer},
        DeclaredTypeCase{"int", "INT", ColumnType::Integer},
        DeclaredTypeCase{"integer", "INTEGER", ColumnType::Integer},
        DeclaredTypeCase{"long", "Long", ColumnType::Integer},
        DeclaredTypeCase{"smallint", "SMALLINT", ColumnType::SmallInt},
        DeclaredTypeCase{"short", "short", ColumnType::SmallInt},
        DeclaredTypeCase{"tinyint", "TINYINT", ColumnType::Word},
        DeclaredTypeCase{"byte", "BYTE", ColumnType::Word},
        DeclaredTypeCase{"currency", "CURRENCY", ColumnType::BCD, 0, 19, 4},
        DeclaredTypeCase{"money", "money", ColumnType::BCD, 0, 19, 4},
        DeclaredTypeCase{"decimal_with_scale", "DECIMAL(12, 3)", ColumnType::BCD, 0, 12, 3},
        DeclaredTypeCase{"numeric_ten_digits", "NUMERIC(10,0)", ColumnType::BCD, 0, 10, 0},
        DeclaredTypeCase{"decimal_nine_digits_no_scale", "DECIMAL(9,0)", ColumnType::Integer},
        DeclaredTypeCase{"single", "SINGLE", ColumnType::Single},
        DeclaredTypeCase{"float4", "FLOAT4", ColumnType::Single},
        DeclaredTypeCase{"real", "REAL", ColumnType::Float},
        DeclaredTypeCase{"float", "FLOAT", ColumnType::Float},
        DeclaredTypeCase{"double", "DOUBLE", ColumnType::Float},
        DeclaredTypeCase{"datetime", "DATETIME", ColumnType::DateTime},
        DeclaredTypeCase{"date", "date", ColumnType::DateTime},
        DeclaredTypeCase{"time", "TIME", ColumnType::DateTime},
        DeclaredTypeCase{"timestamp", "TIMESTAMP", ColumnType::DateTime},
        DeclaredTypeCase{"char", "CHAR(3)", ColumnType::WideString, 3},
        DeclaredTypeCase{"varchar", "VARCHAR(20)", ColumnType::WideString, 20},
        DeclaredTypeCase{"nvarchar", "NVARCHAR(5)", ColumnType::WideString, 5},
        DeclaredTypeCase{"text_with_size", "TEXT(255)", ColumnType::WideString, 255},
        DeclaredTypeCase{"nvarchar_blank_before_size", "nvarchar (40)", ColumnType::WideString, 40},
        DeclaredTypeCase{"text", "TEXT", ColumnType::Memo},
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
        DeclaredTypeCase{"blob", "BLOB", ColumnType::Unknown},
        DeclaredTypeCase{"real_like", "REAL4", ColumnType::Float},
        DeclaredTypeCase{"floa", "FLOAT64", ColumnType::Float},
        DeclaredTypeCase{"doub", "DOUBLE UNSIGNED", ColumnType::Float},
        DeclaredTypeCase{"datetime2", "DATETIME2", ColumnType::DateTime},
        DeclaredTypeCase{"smalldatetime", "SMALLDATETIME", ColumnType::DateTime},
        DeclaredTypeCase{"time_with_zone", "TIME WITH TIME ZONE", ColumnType::DateTime},
        DeclaredTypeCase{"other_numeric", "BOOLEAN", ColumnType::Float}),
    CaseName());

// A table column without a declared type holds values of any kind; its description must not
// depend on which rows the table happens to hold.
struct UntypedColumnCase {
  const char* name;
  const char* rows;  // inserted into t (c) before it is opened; empty for none
};

class DescribeUntypedColumn : public testing::TestWithParam<UntypedColumnCase> {};

TEST_P(DescribeUntypedColumn, IsUnknownWithRowsOrWithout) {
  TestDatabase database;
  database.execute(QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, c)"));
  if (*GetParam().rows) {
    database.execute(QStringLiteral("INSERT INTO t (c) VALUES %1").arg(GetParam().rows));
  }
  auto cursor = database.connect()->openTable(QStringLiteral("t"));
  ASSERT_EQ(cursor->columns().size(), 2u);
  EXPECT_EQ(db::ColumnTypeName(cursor->columns()[1].type), db::ColumnTypeName(ColumnType::Unknown));
  EXPECT_TRUE(cursor->canModify());
}

INSTANTIATE_TEST_SUITE_P(Rows, DescribeUntypedColumn,
                         testing::Values(UntypedColumnCase{"no_rows", ""},
                                         UntypedColumnCase{"integer_first", "(1), ('a')"},
                                         UntypedColumnCase{"text_first", "('a'), (1)"},
                                         UntypedColumnCase{"real_first", "(1.5)"},
                                         UntypedColumnCase{"only_null", "(NULL)"}),
                         CaseName());

// Columns of an expression have no declared type: their values decide.
struct ExpressionCase {
  const char* name;
  const char* select;
  ColumnType type;
};

class DescribeExpression : public testing::TestWithParam<ExpressionCase> {};

TEST_P(DescribeExpression, TakesTheTypeOfItsValues) {
  TestDatabase database;
  database.execute(QStringLiteral("CREATE TABLE t (n INTEGER)"));
  database.execute(QStringLiteral("INSERT INTO t VALUES (NULL), (2)"));
  auto cursor = database.connect()->openCommand(QString::fromUtf8(GetParam().select), {});
  ASSERT_EQ(cursor->columns().size(), 1u);
  EXPECT_EQ(cursor->columns()[0].type, GetParam().type);
  EXPECT_TRUE(cursor->columns()[0].originTable.isEmpty());
  EXPECT_FALSE(cursor->canModify());
}

INSTANTIATE_TEST_SUITE_P(
    Values, DescribeExpression,
    testing::Values(ExpressionCase{"integer", "SELECT n * 2 FROM t", ColumnType::LargeInt},
                    ExpressionCase{"real", "SELECT n / 4.0 FROM t", ColumnType::Float},
                    ExpressionCase{"text", "SELECT 'x' || n FROM t", ColumnType::Memo},
                    ExpressionCase{"all_null", "SELECT NULL FROM t", ColumnType::Unknown},
                    ExpressionCase{"no_rows", "SELECT n + 1 FROM t WHERE 0", ColumnType::Unknown}),
    CaseName());

QStringList NamesOf(const db::Cursor& cursor) {
  QStringList names;
  for (const db::ColumnDescription& column : cursor.columns()) names.append(column.name);
  return names;
}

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

TEST(DescribeColumns, KeysOriginsAndUpdatableFlagsOfATable) {
  TestDatabase database;
  database.execute(QStringLiteral(
      "CREATE TABLE \"訂貨明細\" (\"訂單號碼\" INTEGER NOT NULL, \"產品編號\" INTEGER NOT NULL, "
      "\"單價\" CURRENCY, PRIMARY KEY (\"訂單號碼\", \"產品編號\"))"));
  auto cursor = database.connect()->openCommand(
      QStringLiteral("Select * From 訂貨明細 Where 訂單號碼 = ?\r\n"),
      {{QStringLiteral("OrderNumber"), db::CommandParameter::Type::Integer, 10248}});
  ASSERT_EQ(cursor->columns().size(), 3u);
  const auto& columns = cursor->columns();
  EXPECT_TRUE(columns[0].key);
  EXPECT_TRUE(columns[1].key);
  EXPECT_FALSE(columns[2].key);
  EXPECT_EQ(columns[2].originTable, QStringLiteral("訂貨明細"));
  EXPECT_EQ(columns[2].originColumn, QStringLiteral("單價"));
  EXPECT_EQ(columns[0].type, ColumnType::Integer) << "a key of two columns is no rowid";
  EXPECT_TRUE(cursor->canModify());
  for (const auto& column : columns) EXPECT_TRUE(column.updatable) << column.name.toStdString();
}

TEST(DescribeColumns, TheDatabaseNumberedKeyIsNotUpdatable) {
  TestDatabase database;
  database.execute(QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY AUTOINCREMENT, v TEXT)"));
  auto cursor = database.connect()->openTable(QStringLiteral("t"));
  EXPECT_TRUE(cursor->canModify());
  EXPECT_FALSE(cursor->columns()[0].updatable);
  EXPECT_TRUE(cursor->columns()[0].key);
  EXPECT_TRUE(cursor->columns()[1].updatable);
}

struct NotModifiableCase {
  const char* name;
  const char* openText;  // a table name when it has no blank, otherwise a command
};

class NotModifiable : public testing::TestWithParam<NotModifiableCase> {};

TEST_P(NotModifiable, ReportsCanModifyFalse) {
  TestDatabase database;
  database.execute(
      QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, v TEXT);"
                     "CREATE TABLE u (id INTEGER PRIMARY KEY, t_id INTEGER);"
                     "CREATE TABLE lines (a INTEGER, b INTEGER, v TEXT, PRIMARY KEY (a, b));"
                     "CREATE TABLE plain (v TEXT);"
                     "CREATE VIEW tv AS SELECT * FROM t;"
                     "INSERT INTO t VALUES (1, 'x'); INSERT INTO u VALUES (1, 1)"));
  const QString text = QString::fromUtf8(GetParam().openText);
  auto connection = database.connect();
  auto cursor =
      text.contains(u' ') ? connection->openCommand(text, {}) : connection->openTable(text);
  EXPECT_FALSE(cursor->canModify());
  for (const auto& column : cursor->columns()) EXPECT_FALSE(column.updatable);
}

INSTANTIATE_TEST_SUITE_P(
    Results, NotModifiable,
    testing::Values(NotModifiableCase{"view_as_table", "tv"},
                    NotModifiableCase{"view_in_command", "SELECT * FROM tv"},
                    NotModifiableCase{"two_tables",
                                      "SELECT t.id, t.v, u.t_id FROM t JOIN u ON u.t_id = t.id"},
                    NotModifiableCase{"expression_column", "SELECT id, v, length(v) FROM t"},
                    NotModifiableCase{"key_not_selected", "SELECT v FROM t"},
                    NotModifiableCase{"part_of_key_not_selected", "SELECT a, v FROM lines"},
                    NotModifiableCase{"no_key_and_no_rowid_in_command", "SELECT v FROM plain"}),
    CaseName());

}  // namespace
