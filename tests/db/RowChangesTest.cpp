/*
 * Inserts, updates, deletes and refreshes rows through cursors on SQLite files, then checks the
 * outcome in the cursor's own rows, in the file through a separate raw handle, or in both. A
 * cursor keeps the values it read, and a change must find its row still matching them; what the
 * raw handle alters between the read and the write can therefore turn the change into an error. A
 * refused change has to leave both the file and the cursor as they were. Most tests share the
 * RowChanges fixture, the rest build small tables of their own.
 */
#include <gtest/gtest.h>

#include "EngineDatabase.h"
#include "TestDatabase.h"
#include "db/api/CellValue.h"

namespace {

using Kind = db::CellValue::Kind;

// The conflict tests compare the whole message with this text, so the wording itself is part of
// what they fix.
const char* const kRowNotFound =
    "Row cannot be located for updating. Some values may have been changed since it was last read";

// Column positions of the orders table below.
enum OrderColumn { kNumber, kCustomer, kOrderDate, kFreight, kReceiver };

// A small orders table and a lines table, opened through this layer, while the fixture's raw
// handle plays the other program that uses the same file.
class RowChanges : public testing::Test {
 protected:
  // The tables are filled before the cursor opens, so each test starts with orders 10248, 10249
  // and 10250 at rows 0, 1 and 2. What the raw handle does later is unknown to orders_ until it
  // refreshes or writes.
  void SetUp() override {
    database_.execute(OrderTablesSql(Engine::Sqlite));
    connection_ = database_.connect();
    orders_ = connection_->openTable(QStringLiteral("訂貨主檔"));
  }

  // Each call runs the query afresh with the order number bound to the `?`. In the result, column
  // 0 is the order number, 1 the product number and 4 the discount.
  std::unique_ptr<db::Cursor> openLinesOf(int orderNumber) {
    return connection_->openCommand(
        QStringLiteral("Select * From 訂貨明細 Where 訂單號碼 = ?\r\n"),
        {{QStringLiteral("OrderNumber"), db::CommandParameter::Type::Integer, orderNumber}});
  }

  QString stored(const QString& sql) { return database_.queryText(sql); }

  // The three members are destroyed in reverse order: cursor, connection, then the database under
  // them.
  TestDatabase database_;
  std::unique_ptr<db::Connection> connection_;
  std::unique_ptr<db::Cursor> orders_;
};

TEST_F(RowChanges, InsertTakesTheDatabaseNumberedKeyAndStoresEachValueAsTheColumnExpects) {
  // The key is left out, so the database gives the next number after 10250. The new row still sits
  // at row 1, where the caller asked for it, and not where its key would sort.
  orders_->insertRow(1, {{kCustomer, QStringLiteral("ALFKI")},
                         {kOrderDate, 35250.75},
                         {kFreight, qint64{50000}},
                         {kReceiver, QStringLiteral("張 O'Brien \"小\"")}});
  ASSERT_EQ(orders_->rowCount(), 4);
  EXPECT_EQ(orders_->value(1, kNumber).integer, 10251);
  EXPECT_EQ(orders_->value(2, kNumber).integer, 10249) << "the rows after it move down one";
  EXPECT_EQ(orders_->value(1, kFreight).integer, 50000);
  EXPECT_EQ(orders_->value(1, kOrderDate).real, 35250.75);
  // The cursor's numbers are converted on the way in: 35250.75 days becomes a date with 18:00, and
  // 50000 ten-thousandths becomes the integer 5.
  EXPECT_EQ(stored("SELECT \"訂單日期\" FROM \"訂貨主檔\" WHERE \"訂單號碼\" = 10251"),
            QStringLiteral("1996-07-04 18:00:00"));
  EXPECT_EQ(stored("SELECT typeof(\"運費\") || ' ' || \"運費\" FROM \"訂貨主檔\" WHERE "
                   "\"訂單號碼\" = 10251"),
            QStringLiteral("integer 5"));
  EXPECT_EQ(stored("SELECT \"收貨人\" FROM \"訂貨主檔\" WHERE \"訂單號碼\" = 10251"),
            QStringLiteral("張 O'Brien \"小\""));
}

TEST_F(RowChanges, InsertWithoutValuesStoresAnEmptyNumberedRow) {
  // A position equal to the row count is allowed and appends the row.
  orders_->insertRow(3, {});
  ASSERT_EQ(orders_->rowCount(), 4);
  EXPECT_EQ(orders_->value(3, kNumber).integer, 10251);
  EXPECT_TRUE(orders_->value(3, kCustomer).isNull());
  EXPECT_EQ(stored("SELECT count(*) FROM \"訂貨主檔\""), QStringLiteral("4"));
}

TEST_F(RowChanges, UpdateWritesOnlyTheChangedColumnsAndReadsTheRowBack) {
  // The receiver changes after the cursor has read it, but the update does not write that column.
  // So the update goes through, must not put the old name back, and afterwards shows the new one.
  // A delete after the same change is refused, as RowChangeConflict checks.
  database_.execute(
      QStringLiteral("UPDATE \"訂貨主檔\" SET \"收貨人\" = '另一人' WHERE \"訂單號碼\" = 10249"));
  orders_->updateRow(1, {{kFreight, qint64{123456}}, {kCustomer, QStringLiteral("BLAUS")}});
  EXPECT_EQ(stored("SELECT \"運費\" || ' ' || \"客戶編號\" || ' ' || \"收貨人\" FROM \"訂貨主檔\" "
                   "WHERE \"訂單號碼\" = 10249"),
            QStringLiteral("12.3456 BLAUS 另一人"));
  EXPECT_EQ(orders_->value(1, kFreight).integer, 123456);
  EXPECT_EQ(orders_->value(1, kReceiver).text.toString(), QStringLiteral("另一人"))
      << "the row as the database now holds it";
  EXPECT_EQ(orders_->value(0, kFreight).integer, 323800) << "other rows untouched";
}

TEST_F(RowChanges, UpdateToNullAndFromNull) {
  orders_->updateRow(0, {{kOrderDate, QVariant()}});
  EXPECT_TRUE(orders_->value(0, kOrderDate).isNull());
  // The old value is now NULL, which `=` never matches in SQL, so finding the row again depends on
  // a comparison that accepts nulls. 35251 is a whole day, and is stored with its midnight written
  // out.
  orders_->updateRow(0, {{kOrderDate, 35251.0}});
  EXPECT_EQ(stored("SELECT \"訂單日期\" FROM \"訂貨主檔\" WHERE \"訂單號碼\" = 10248"),
            QStringLiteral("1996-07-05 00:00:00"));
}

TEST_F(RowChanges, DeleteRemovesTheRowByItsKey) {
  // Row 1 is order 10249; 10250 moves up into its place.
  orders_->deleteRow(1);
  ASSERT_EQ(orders_->rowCount(), 2);
  EXPECT_EQ(orders_->value(1, kNumber).integer, 10250);
  EXPECT_EQ(stored("SELECT group_concat(\"訂單號碼\") FROM \"訂貨主檔\""),
            QStringLiteral("10248,10250"));
}

TEST_F(RowChanges, LinesOfAQueryAreWrittenByTheirTwoColumnKey) {
  auto lines = openLinesOf(10248);
  ASSERT_TRUE(lines->canModify());
  ASSERT_EQ(lines->rowCount(), 2);
  // The row has to be found by its old product number, 42, while 43 is being stored.
  lines->updateRow(1, {{1, qint64{43}}, {4, 0.25}});  // the product number is part of the key
  EXPECT_EQ(stored("SELECT group_concat(\"產品編號\" || ':' || \"折扣\") FROM \"訂貨明細\" "
                   "WHERE \"訂單號碼\" = 10248"),
            QStringLiteral("11:0,43:0.25"));
  lines->insertRow(
      2, {{0, qint64{10248}}, {1, qint64{72}}, {2, qint64{348000}}, {3, qint64{5}}, {4, 0.15}});
  // The column holds single-precision values, so 0.15 comes back as the nearest single and not as
  // the double that was passed. The 0.25 above is exact in both.
  EXPECT_EQ(lines->value(2, 4).real, static_cast<double>(0.15f));
  EXPECT_EQ(stored("SELECT \"折扣\" FROM \"訂貨明細\" WHERE \"產品編號\" = 72"),
            QStringLiteral("0.150000005960464"));
  // Removes product 11. The line whose key was changed and the one just inserted remain, in that
  // order.
  lines->deleteRow(0);
  EXPECT_EQ(
      stored("SELECT group_concat(\"產品編號\") FROM \"訂貨明細\" WHERE \"訂單號碼\" = 10248"),
      QStringLiteral("43,72"));
}

TEST_F(RowChanges, ARefusedChangeCarriesTheEngineTextAndLeavesTheCursor) {
  auto lines = openLinesOf(10248);
  // Order 10248 already has a line for product 42, so this key pair is a duplicate.
  EXPECT_EQ(DatabaseMessageOf([&] {
              lines->insertRow(0, {{0, qint64{10248}}, {1, qint64{42}}});
            }),
            QStringLiteral("UNIQUE constraint failed: 訂貨明細.訂單號碼, 訂貨明細.產品編號"));
  EXPECT_EQ(lines->rowCount(), 2);
  EXPECT_EQ(DatabaseMessageOf([&] {
              lines->updateRow(0, {{1, QVariant()}});
            }),
            QStringLiteral("NOT NULL constraint failed: 訂貨明細.產品編號"));
  // The cursor still shows the product number it read, not the null that was refused.
  EXPECT_EQ(lines->value(0, 1).integer, 11);
}

// Someone else changes or deletes the row between this program's read and its change.
struct ConflictCase {
  const char* name;
  const char* otherProgram;  // run on the raw handle after the read
  bool deleteRow;            // otherwise the freight is updated
};

// RowChanges already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base. SetUp opens orders_ before the test body runs
// the other program's SQL, and this order is what makes the cursor's values out of date.
class RowChangeConflict : public RowChanges, public testing::WithParamInterface<ConflictCase> {};

TEST_P(RowChangeConflict, FailsWithTheOptimisticMessageAndOverwritesNothing) {
  database_.execute(QString::fromUtf8(GetParam().otherProgram));
  // Taken after the other program's change, so a difference later could only come from the refused
  // one. quote turns NULL into the word NULL; without it one null column would make the joined
  // value null, and group_concat would skip that row.
  const QString before =
      stored("SELECT group_concat(quote(\"運費\") || quote(\"收貨人\")) FROM \"訂貨主檔\"");
  const QString message = DatabaseMessageOf([&] {
    if (GetParam().deleteRow) {
      orders_->deleteRow(0);
    } else {
      orders_->updateRow(0, {{kFreight, qint64{10000}}});
    }
  });
  EXPECT_EQ(message, QString::fromUtf8(kRowNotFound));
  EXPECT_EQ(stored("SELECT group_concat(quote(\"運費\") || quote(\"收貨人\")) FROM \"訂貨主檔\""),
            before);
  // The cursor keeps its three rows even where the file has lost one, and the freight of 32.38
  // that it read rather than the other program's 40.
  EXPECT_EQ(orders_->rowCount(), 3);
  EXPECT_EQ(orders_->value(0, kFreight).integer, 323800);
}

// An update conflicts when a column it writes has changed, so its case alters the freight. A
// delete conflicts when any column has changed, so its case alters the receiver instead.
INSTANTIATE_TEST_SUITE_P(
    OtherProgram, RowChangeConflict,
    testing::Values(
        ConflictCase{"update_after_same_column_changed",
                     "UPDATE \"訂貨主檔\" SET \"運費\" = 40 WHERE \"訂單號碼\" = 10248", false},
        ConflictCase{"update_after_row_deleted",
                     "DELETE FROM \"訂貨主檔\" WHERE \"訂單號碼\" = 10248", false},
        ConflictCase{"delete_after_any_column_changed",
                     "UPDATE \"訂貨主檔\" SET \"收貨人\" = '另一人' WHERE \"訂單號碼\" = 10248",
                     true},
        ConflictCase{"delete_after_row_deleted",
                     "DELETE FROM \"訂貨主檔\" WHERE \"訂單號碼\" = 10248", true}),
    CaseName());

// Values that reading rounded must still find their row: nobody else has touched it.
TEST(RowChangeGuard, RoundedValuesStillFindTheirRow) {
  TestDatabase database;
  // Row 1 has a price with more than four decimals and a discount stored as the double 0.15 though
  // read as a single. Row 2 has a quarter of a second in its date, and row 3 has nulls and a text
  // that is no date. A plain comparison of the values read with those stored could miss such rows.
  database.execute(QStringLiteral(
      "CREATE TABLE t (id INTEGER PRIMARY KEY, price CURRENCY, discount SINGLE, day DATETIME, "
      "note TEXT);"
      "INSERT INTO t VALUES (1, 1.23456, 0.15, '1996-07-04', 'a'),"
      " (2, 7, 0.1, '1996-07-04 10:00:00.250', 'b'), (3, NULL, NULL, 'not a date', 'c')"));
  // The connection is a temporary that ends with this statement, so the cursor has to go on
  // working after its Connection object is gone.
  auto cursor = database.connect()->openTable(QStringLiteral("t"));
  for (int row = 0; row < 3; ++row) {
    // The first update replaces the awkward values, so it must match them as stored; the second
    // must find the row as the first one left it.
    EXPECT_NO_THROW(cursor->updateRow(row, {{1, qint64{10000}}, {2, 0.5}, {3, 35000.5}}))
        << "row " << row;
    EXPECT_NO_THROW(cursor->updateRow(row, {{4, QStringLiteral("changed")}}));
  }
  // The row was marked 'changed' above, so deleting it leaves two of the three.
  EXPECT_NO_THROW(cursor->deleteRow(0));
  EXPECT_EQ(database.queryText(QStringLiteral("SELECT count(*) FROM t WHERE note = 'changed'")),
            QStringLiteral("2"));
}

TEST(RowChangeGuard, DeleteFindsRowsWithRoundedValues) {
  TestDatabase database;
  database.execute(QStringLiteral(
      "CREATE TABLE t (id INTEGER PRIMARY KEY, price CURRENCY, discount SINGLE, day DATETIME);"
      "INSERT INTO t VALUES (1, 1.23456, 0.15, '1996-07-04'), (2, 5, 0.2, '1996-07-04 "
      "10:00:00.4')"));
  auto cursor = database.connect()->openTable(QStringLiteral("t"));
  // Here the rows still hold their original values when they are deleted, so the full comparison
  // has to accept them. Row 1 goes first, which leaves row 0 at its index.
  cursor->deleteRow(1);
  cursor->deleteRow(0);
  EXPECT_EQ(database.queryText(QStringLiteral("SELECT count(*) FROM t")), QStringLiteral("0"));
}

TEST(RowChangesWithoutKey, ATableWithoutAKeyIsWrittenByItsHiddenRowid) {
  TestDatabase database;
  database.execute(
      QStringLiteral("CREATE TABLE plain (name TEXT, amount INTEGER);"
                     "INSERT INTO plain VALUES ('same', 1), ('same', 1), ('other', 2)"));
  auto cursor = database.connect()->openTable(QStringLiteral("plain"));
  ASSERT_TRUE(cursor->canModify());
  // The rowid that locates the rows is not listed among the cursor's columns.
  ASSERT_EQ(cursor->columns().size(), 2u);
  // The first two rows are equal in every column, so only the rowid tells them apart. The second
  // becomes ('same', 5), the first is deleted, and the new row follows ('other', 2) at row 2 with
  // a null amount, shown as '-'.
  cursor->updateRow(1, {{1, qint64{5}}});
  cursor->deleteRow(0);
  cursor->insertRow(2, {{0, QStringLiteral("new")}});
  EXPECT_EQ(database.queryText(
                QStringLiteral("SELECT group_concat(name || ifnull(amount, '-')) FROM plain")),
            QStringLiteral("same5,other2,new-"));
  EXPECT_EQ(cursor->rowCount(), 3);
  EXPECT_EQ(cursor->value(0, 1).integer, 5);
}

// A file of the user's own that declares a relationship: SQLite keeps it only on connections that
// ask, and every connection this layer opens does.
TEST(RowChangesWithForeignKeys, ADeclaredRelationshipHoldsOnEveryConnection) {
  TestDatabase database;
  database.execute(QStringLiteral(
      "CREATE TABLE parent (id INTEGER PRIMARY KEY);"
      "CREATE TABLE child (id INTEGER PRIMARY KEY, "
      "parent_id INTEGER REFERENCES parent (id) ON DELETE CASCADE);"
      "INSERT INTO parent VALUES (1), (2); INSERT INTO child VALUES (10, 1), (11, 1), (20, 2)"));
  // SQLite holds foreign key enforcement per connection, so the second round repeats the checks on
  // a new one. Nothing is stored in the first round, so both start from the same three children.
  for (int connection = 1; connection <= 2; ++connection) {
    SCOPED_TRACE(connection);
    auto children = database.connect()->openTable(QStringLiteral("child"));
    EXPECT_EQ(DatabaseMessageOf([&] {
                children->insertRow(3, {{0, 30}, {1, 3}});
              }),
              QStringLiteral("FOREIGN KEY constraint failed"));
    EXPECT_EQ(DatabaseMessageOf([&] {
                // Row 2 is child 20, which belongs to parent 2; there is no parent 3, so it must
                // keep the 2.
                children->updateRow(2, {{1, 3}});
              }),
              QStringLiteral("FOREIGN KEY constraint failed"));
    EXPECT_EQ(children->rowCount(), 3);
    EXPECT_EQ(children->value(2, 1).integer, 2);
  }
  auto parents = database.connect()->openTable(QStringLiteral("parent"));
  // Deleting parent 1 takes children 10 and 11 with it, leaving child 20.
  parents->deleteRow(0);
  EXPECT_EQ(parents->rowCount(), 1);
  EXPECT_EQ(database.queryText(QStringLiteral("SELECT group_concat(id) FROM child")),
            QStringLiteral("20"));
}

TEST(RowChangesQuoting, NamesAndValuesWithQuotesAreNeverSpliced) {
  TestDatabase database;
  // A doubled quote inside a quoted SQL name stands for one quote: the table is called it's "t"
  // and its key column k"ey.
  database.execute(QStringLiteral(
      "CREATE TABLE \"it's \"\"t\"\"\" (\"k\"\"ey\" INTEGER PRIMARY KEY, \"va'l\" TEXT)"));
  auto cursor = database.connect()->openTable(QStringLiteral("it's \"t\""));
  ASSERT_TRUE(cursor->canModify());
  const QString tricky = QStringLiteral("x'); DROP TABLE \"it's \"\"t\"\"\"; --");
  cursor->insertRow(0, {{1, tricky}});
  // The row already holds the tricky text, so this covers it as the old value as well as part of
  // the new one.
  cursor->updateRow(0, {{1, tricky + u'!'}});
  // Reads the table again, so the value checked next comes from the file and not from what the
  // cursor was given.
  cursor->refresh();
  ASSERT_EQ(cursor->rowCount(), 1);
  EXPECT_EQ(cursor->value(0, 1).text.toString(), tricky + u'!');
  cursor->deleteRow(0);
  EXPECT_EQ(cursor->rowCount(), 0);
}

TEST_F(RowChanges, ALockedDatabaseFailsWithAClearMessage) {
  // The raw handle's exclusive transaction keeps the cursor's connection out, so the update waits
  // out its 3 seconds before it fails.
  database_.execute(QStringLiteral("BEGIN EXCLUSIVE"));
  const QString message = DatabaseMessageOf([&] {
    orders_->updateRow(0, {{kFreight, qint64{10000}}});
  });
  // Released before the checks, because the last of them repeats the same update and expects it to
  // succeed.
  database_.execute(QStringLiteral("ROLLBACK"));
  EXPECT_EQ(
      message,
      QStringLiteral(
          "The database file is locked by another program that is changing it, and it did not let "
          "go "
          "within 3 seconds; nothing was stored. Try again when the other program has finished "
          "(database is locked)"));
  EXPECT_EQ(orders_->value(0, kFreight).integer, 323800);
  EXPECT_NO_THROW(orders_->updateRow(0, {{kFreight, qint64{10000}}})) << "works once released";
}

TEST_F(RowChanges, RefreshSeesAnotherProgramsInsertAndDelete) {
  // One row goes and one comes, so the count stays at 3 and only the rows themselves show that the
  // refresh happened.
  database_.execute(
      QStringLiteral("DELETE FROM \"訂貨主檔\" WHERE \"訂單號碼\" = 10249;"
                     "INSERT INTO \"訂貨主檔\" (\"客戶編號\") VALUES ('NEWCO')"));
  orders_->refresh();
  ASSERT_EQ(orders_->rowCount(), 3);
  EXPECT_EQ(orders_->value(1, kNumber).integer, 10250);
  EXPECT_EQ(orders_->value(2, kCustomer).text.toString(), QStringLiteral("NEWCO"));
  // Row 2 was order 10250 before the refresh; the update must now go to 10251, the key read with
  // the new row.
  orders_->updateRow(2, {{kCustomer, QStringLiteral("OLDCO")}});
  EXPECT_EQ(stored("SELECT \"客戶編號\" FROM \"訂貨主檔\" WHERE \"訂單號碼\" = 10251"),
            QStringLiteral("OLDCO"));
}

TEST_F(RowChanges, RowsInsertedAndDeletedInTheMiddleKeepTheirPlaces) {
  // The customers run FIRST, 10248, 10249, 10250 after the first insert, and MID then goes between
  // 10248 and 10249. Deleting row 1 removes 10248, and LAST goes in at the row count, which is the
  // end.
  orders_->insertRow(0, {{kCustomer, QStringLiteral("FIRST")}});
  orders_->insertRow(2, {{kCustomer, QStringLiteral("MID")}});
  orders_->deleteRow(1);  // 10248
  orders_->insertRow(orders_->rowCount(), {{kCustomer, QStringLiteral("LAST")}});
  QStringList customers;
  for (int row = 0; row < orders_->rowCount(); ++row) {
    customers.append(orders_->value(row, kCustomer).text.toString());
  }
  EXPECT_EQ(customers, (QStringList{"FIRST", "MID", "TOMSP", "HANAR", "LAST"}));
}

}  // namespace
