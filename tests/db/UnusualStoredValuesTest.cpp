#include <gtest/gtest.h>

#include <QVariant>

#include "TestDatabase.h"

namespace {

const char* const kRowNotFound =
    "Row cannot be located for updating. Some values may have been changed since it was last read";

// A value that other tools can leave in a file and that reading turns into something a little
// different (rounded, repaired, widened), with a value another program may change it to.
struct StoredValueCase {
  const char* name;
  const char* declaredType;
  const char* stored;        // an SQL literal, as another tool wrote it
  const char* otherProgram;  // an SQL literal the other program writes over it
  QVariant newValue;         // what this program writes, in the cursor's representation
};

// Columns of the table below.
enum Column { kId, kValue, kNote };

// Two rows that hold the unusual value, opened through this layer, while the fixture's own raw
// handle is the second program on the same file.
class UnusualStoredValue : public testing::TestWithParam<StoredValueCase> {
 protected:
  void SetUp() override {
    const StoredValueCase& parameters = GetParam();
    database_.execute(
        QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, v %1, note TEXT);"
                       "INSERT INTO t VALUES (1, %2, 'one'), (2, %2, 'two')")
            .arg(QString::fromUtf8(parameters.declaredType), QString::fromUtf8(parameters.stored)));
    connection_ = database_.connect();
    cursor_ = connection_->openTable(QStringLiteral("t"));
    ASSERT_EQ(cursor_->rowCount(), 2);
  }

  // The rows as the file holds them, storage class and value.
  QString storedRows() {
    return database_.queryText(
        QStringLiteral("SELECT group_concat(id || typeof(v) || quote(v) || note, ';') FROM t"));
  }

  TestDatabase database_;
  std::unique_ptr<db::Connection> connection_;
  std::unique_ptr<db::Cursor> cursor_;
};

TEST_P(UnusualStoredValue, AnUntouchedRowCanBeChangedAndDeleted) {
  EXPECT_NO_THROW(cursor_->updateRow(0, {{kValue, GetParam().newValue}}));
  EXPECT_NO_THROW(cursor_->updateRow(1, {{kNote, QStringLiteral("changed")}}));
  EXPECT_NO_THROW(cursor_->deleteRow(1));
  EXPECT_EQ(database_.queryText(QStringLiteral("SELECT group_concat(id) FROM t")),
            QStringLiteral("1"));
  EXPECT_EQ(cursor_->rowCount(), 1);
}

TEST_P(UnusualStoredValue, ARowAnotherProgramChangedIsRefused) {
  database_.execute(
      QStringLiteral("UPDATE t SET v = %1").arg(QString::fromUtf8(GetParam().otherProgram)));
  const QString before = storedRows();
  EXPECT_EQ(DatabaseMessageOf([&] {
              cursor_->updateRow(0, {{kValue, GetParam().newValue}});
            }),
            QString::fromUtf8(kRowNotFound));
  EXPECT_EQ(DatabaseMessageOf([&] { cursor_->deleteRow(1); }), QString::fromUtf8(kRowNotFound));
  EXPECT_EQ(storedRows(), before) << "nothing overwritten, nothing deleted";
  EXPECT_EQ(cursor_->rowCount(), 2);
}

TEST_P(UnusualStoredValue, ARowAnotherProgramDeletedIsRefused) {
  database_.execute(QStringLiteral("DELETE FROM t"));
  EXPECT_EQ(DatabaseMessageOf([&] {
              cursor_->updateRow(0, {{kNote, QStringLiteral("x")}});
            }),
            QString::fromUtf8(kRowNotFound));
  EXPECT_EQ(DatabaseMessageOf([&] { cursor_->deleteRow(1); }), QString::fromUtf8(kRowNotFound));
  EXPECT_EQ(cursor_->rowCount(), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, UnusualStoredValue,
    testing::Values(StoredValueCase{"currency_five_places_rounding_up", "CURRENCY", "0.00375",
                                    "0.0039", qint64{10000}},
                    StoredValueCase{"currency_five_places_near_twenty_cents", "CURRENCY", "0.19995",
                                    "0.1999", qint64{10000}},
                    StoredValueCase{"currency_integer_beyond_double_precision", "CURRENCY",
                                    "9007199254740993", "9007199254740997", qint64{10000}},
                    StoredValueCase{"text_not_utf8", "NVARCHAR(10)", "CAST(X'41FF42' AS TEXT)",
                                    "'AB'", QStringLiteral("new")},
                    StoredValueCase{"blob_in_text_column", "NVARCHAR(10)", "X'41FF42'", "X'414243'",
                                    QStringLiteral("new")},
                    StoredValueCase{"date_as_whole_number", "DATETIME", "35250", "35251", 35000.0},
                    StoredValueCase{"date_as_fraction", "DATETIME", "35250.5", "35250.25", 35000.0},
                    StoredValueCase{"time_alone", "DATETIME", "'10:30'", "'10:31'", 35000.0},
                    StoredValueCase{"date_beyond_range", "DATETIME", "9e999", "-9e999", 35000.0},
                    StoredValueCase{"single_beyond_range", "SINGLE", "1e39", "3e38", 0.5},
                    StoredValueCase{"single_with_double_digits", "SINGLE", "0.1", "0.2", 0.5},
                    StoredValueCase{"fraction_in_integer_column", "INTEGER", "2.5", "3.5",
                                    qint64{7}}),
    CaseName());

// A key that reading repairs still finds its own row and no other.
TEST(UnusualStoredKey, ATextKeyThatIsNotUtf8FindsItsOwnRow) {
  TestDatabase database;
  database.execute(QStringLiteral(
      "CREATE TABLE k (code NVARCHAR(5) PRIMARY KEY, note TEXT) WITHOUT ROWID;"
      "INSERT INTO k VALUES (CAST(X'41FF' AS TEXT), 'same'), (CAST(X'41FE' AS TEXT), 'same'),"
      " ('C', 'c')"));
  auto cursor = database.connect()->openTable(QStringLiteral("k"));
  ASSERT_EQ(cursor->rowCount(), 3);
  // Both first rows read as "A\uFFFD", "same": which one was read cannot be told, so neither is
  // written.
  EXPECT_EQ(DatabaseMessageOf([&] {
              cursor->updateRow(0, {{1, QStringLiteral("x")}});
            }),
            QString::fromUtf8(kRowNotFound));
  EXPECT_NO_THROW(cursor->updateRow(2, {{1, QStringLiteral("y")}}));
  database.execute(QStringLiteral("DELETE FROM k WHERE hex(code) = '41FE'"));
  cursor->refresh();
  ASSERT_EQ(cursor->rowCount(), 2);
  EXPECT_NO_THROW(cursor->updateRow(0, {{1, QStringLiteral("x")}}));
  EXPECT_NO_THROW(cursor->deleteRow(1));
  EXPECT_EQ(database.queryText(QStringLiteral("SELECT group_concat(hex(code) || note) FROM k")),
            QStringLiteral("41FFx"));
}

}  // namespace
