// A file made elsewhere may hold values far larger than anything a window shows: a picture in a
// column nobody binds, a generated blob of many megabytes in every row, a gigabyte of text in one
// cell. A column the open does not name is never read, whatever it holds, and changes leave it as
// it was; a value larger than the program handles is refused by the engine before it is read
// into memory, with a message that says so.
#include <gtest/gtest.h>

#include "GoogleTestSupport.h"
#include "TestDatabase.h"
#include "db/engines/sqlite/DatabaseFile.h"

namespace {

const QString kTooBig = db::sqlite::TooBigMessage(QStringLiteral("string or blob too big"));

// A text of `bytes` ASCII characters, as SQL.
QString TextOfBytes(int bytes) {
  return QStringLiteral("printf('%.*c', %1, 'x')").arg(bytes);
}

// Rows 1 to 3 with a name and a picture of 1 MB each.
class UnboundColumns : public testing::Test {
 protected:
  void SetUp() override {
    database_.execute(
        QStringLiteral("CREATE TABLE t (k INTEGER PRIMARY KEY, name TEXT, picture BLOB);"
                       "INSERT INTO t VALUES (1, 'one', randomblob(1000000)), "
                       "(2, 'two', randomblob(1000000)), (3, 'three', randomblob(1000000));"
                       "CREATE TABLE pictures_before AS SELECT k, picture FROM t"));
    connection_ = database_.connect();
  }

  // A generated blob of 20 MB in every row, more than the program reads of any value.
  void addGeneratedBlob() {
    database_.execute(QStringLiteral(
        "ALTER TABLE t ADD COLUMN generated BLOB GENERATED ALWAYS AS (zeroblob(20000000))"));
  }

  std::unique_ptr<db::Cursor> openNames() {
    std::unique_ptr<db::Cursor> table =
        connection_->openTable(QStringLiteral("t"), {QStringLiteral("NAME")});
    table->waitForEveryRow();
    return table;
  }

  TestDatabase database_;
  std::unique_ptr<db::Connection> connection_;
};

TEST_F(UnboundColumns, AreNeverReadHoweverLargeTheirValues) {
  addGeneratedBlob();
  const std::unique_ptr<db::Cursor> table = openNames();
  ASSERT_EQ(table->columns().size(), 2u) << "the key and the one column named";
  EXPECT_EQ(table->columns()[1].name, QStringLiteral("name"));
  ASSERT_EQ(table->rowCount(), 3);
  EXPECT_EQ(table->value(1, 1).text, QStringLiteral("two"));
}

TEST_F(UnboundColumns, ReadInFullAreRefusedWhereAValueIsTooLarge) {
  addGeneratedBlob();
  EXPECT_EQ(DatabaseMessageOf([&] { connection_->openTable(QStringLiteral("t")); }), kTooBig);
}

TEST_F(UnboundColumns, AreLeftAsTheyWereByAChangeOrADeleteOfAnotherRow) {
  const std::unique_ptr<db::Cursor> table = openNames();
  table->updateRow(1, {{1, QStringLiteral("zwei")}});
  table->deleteRow(2);
  EXPECT_EQ(database_.queryText(QStringLiteral("SELECT group_concat(name) FROM t")),
            QStringLiteral("one,zwei"));
  EXPECT_EQ(database_.queryText(QStringLiteral("SELECT count(*) FROM t JOIN pictures_before b "
                                               "USING (k) WHERE t.picture = b.picture")),
            QStringLiteral("2"));
}

// A value of one byte more than the program handles, in a row of a column the open reads, and the
// largest it handles.
struct BoundCase {
  const char* name;
  int bytes;
  bool refused;
};

class ValueBound : public testing::TestWithParam<BoundCase> {};

TEST_P(ValueBound, AValueBeyondItIsRefusedBeforeItIsReadAndOneAtItReadWhole) {
  TestDatabase database;
  database.execute(QStringLiteral("CREATE TABLE t (k INTEGER PRIMARY KEY, name TEXT);"
                                  "INSERT INTO t VALUES (1, 'one'), (2, %1)")
                       .arg(TextOfBytes(GetParam().bytes)));
  const std::unique_ptr<db::Connection> connection = database.connect();
  std::unique_ptr<db::Cursor> table;
  const QString message = DatabaseMessageOf([&] {
    table = connection->openTable(QStringLiteral("t"));
    table->waitForEveryRow();
  });
  if (GetParam().refused) {
    EXPECT_EQ(message, kTooBig);
    return;
  }
  EXPECT_EQ(message, QStringLiteral("(no exception)"));
  EXPECT_EQ(table->value(1, 1).text.size(), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ValueBound,
    testing::Values(BoundCase{"AtTheBound", db::sqlite::kLargestValueBytes, false},
                    BoundCase{"OneByteBeyond", db::sqlite::kLargestValueBytes + 1, true}),
    CaseName());

// The rows come in the background after the first ones: a value beyond the bound there ends the
// fetch with the same message, told once, and the rows before it stay. (A text key has the rows
// read in order, so that the first rows surely come before it.)
TEST(ValueBeyondTheBound, PastTheFirstRowsEndsTheFetchWithTheMessageAndTheRowsBeforeItStay) {
  TestDatabase database;
  database.execute(
      QStringLiteral("CREATE TABLE t (k TEXT PRIMARY KEY, name TEXT);"
                     "INSERT INTO t WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
                     "FROM n WHERE i < 20000) SELECT printf('%05d', i), 'row ' || i FROM n;"
                     "UPDATE t SET name = %1 WHERE k = '20000'")
          .arg(TextOfBytes(db::sqlite::kLargestValueBytes + 1)));
  const std::unique_ptr<db::Connection> connection = database.connect();
  const std::unique_ptr<db::Cursor> table = connection->openTable(QStringLiteral("t"));
  EXPECT_EQ(table->value(0, 1).text, QStringLiteral("row 1"));
  table->waitForEveryRow();
  EXPECT_EQ(DatabaseMessageOf([&] { table->throwFetchFailure(); }), kTooBig);
  EXPECT_EQ(DatabaseMessageOf([&] { table->throwFetchFailure(); }),
            QStringLiteral("(no exception)"));
  EXPECT_EQ(table->value(0, 1).text, QStringLiteral("row 1"));
}

// SQLite builds a whole row to change one of its values: a row that holds a value beyond the bound
// in a column the open left out, stored or generated, cannot be changed, and is left as it was.
// It can still be deleted.
struct LeftOutCase {
  const char* name;
  QString pictureColumn;
};

class ValueBeyondTheBoundLeftOut : public testing::TestWithParam<LeftOutCase> {};

TEST_P(ValueBeyondTheBoundLeftOut, RefusesAChangeOfItsRowAndStoresNothing) {
  TestDatabase database;
  database.execute(QStringLiteral("CREATE TABLE t (k INTEGER PRIMARY KEY, name TEXT, %1);"
                                  "INSERT INTO t (k, name) VALUES (1, 'one'), (2, 'two')")
                       .arg(GetParam().pictureColumn.arg(db::sqlite::kLargestValueBytes + 1)));
  const std::unique_ptr<db::Connection> connection = database.connect();
  const std::unique_ptr<db::Cursor> table =
      connection->openTable(QStringLiteral("t"), {QStringLiteral("name")});
  table->waitForEveryRow();
  EXPECT_EQ(DatabaseMessageOf([&] { table->updateRow(0, {{1, QStringLiteral("uno")}}); }), kTooBig);
  EXPECT_EQ(table->value(0, 1).text, QStringLiteral("one"));
  EXPECT_EQ(database.queryText(QStringLiteral("SELECT name || length(picture) FROM t WHERE k = 1")),
            QStringLiteral("one%1").arg(db::sqlite::kLargestValueBytes + 1));
  table->deleteRow(0);
  EXPECT_EQ(database.queryText(QStringLiteral("SELECT group_concat(k) FROM t")),
            QStringLiteral("2"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ValueBeyondTheBoundLeftOut,
    testing::Values(LeftOutCase{"Stored", QStringLiteral("picture BLOB DEFAULT (zeroblob(%1))")},
                    LeftOutCase{
                        "Generated",
                        QStringLiteral("picture BLOB GENERATED ALWAYS AS (zeroblob(%1)) VIRTUAL")}),
    CaseName());

}  // namespace
