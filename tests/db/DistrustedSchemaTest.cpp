// A database file may come from someone else: what its schema runs on the program's behalf is
// held to what is safe in any file. A trigger that writes a virtual table (full-text search) is
// refused with SQLite's message and nothing of the change is stored, and so is one that writes the
// tables behind a virtual table; an ordinary trigger still does its work.
#include <gtest/gtest.h>

#include <limits>

#include "EngineDatabase.h"
#include "TestDatabase.h"

namespace {

constexpr int kFreight = 3;  // 運費, as the orders table below has its columns

class DistrustedSchema : public testing::Test {
 protected:
  void SetUp() override { database_.execute(OrderTablesSql(Engine::Sqlite)); }

  // The program's change of the first order's freight, with the file's schema as it is now.
  QString changeFreight() {
    const std::unique_ptr<db::Connection> connection = database_.connect();
    const std::unique_ptr<db::Cursor> orders = connection->openTable(QStringLiteral("訂貨主檔"));
    orders->waitForEveryRow();
    return DatabaseMessageOf([&] { orders->updateRow(0, {{kFreight, qint64{10000}}}); });
  }
  QString storedFreight() {
    return database_.queryText(
        QStringLiteral("SELECT \"運費\" FROM \"訂貨主檔\" WHERE \"訂單號碼\" = 10248"));
  }

  TestDatabase database_;
};

TEST_F(DistrustedSchema, ATriggerThatWritesAVirtualTableIsRefusedAndNothingStored) {
  database_.execute(
      QStringLiteral("CREATE VIRTUAL TABLE 索引 USING fts4(內容);"
                     "CREATE TRIGGER 記下 AFTER UPDATE ON \"訂貨主檔\" BEGIN "
                     "INSERT INTO 索引 (內容) VALUES (new.\"收貨人\"); END"));
  EXPECT_EQ(changeFreight(), QStringLiteral("unsafe use of virtual table \"索引\""));
  EXPECT_EQ(storedFreight(), QStringLiteral("32.38"));
  EXPECT_EQ(database_.queryText(QStringLiteral("SELECT count(*) FROM 索引")), QStringLiteral("0"));
}

TEST_F(DistrustedSchema, AnOrdinaryTriggerStillDoesItsWork) {
  database_.execute(
      QStringLiteral("CREATE TABLE 紀錄 (訂單號碼 INTEGER, 運費 CURRENCY);"
                     "CREATE TRIGGER 記下 AFTER UPDATE ON \"訂貨主檔\" BEGIN "
                     "INSERT INTO 紀錄 VALUES (new.\"訂單號碼\", new.\"運費\"); END"));
  EXPECT_EQ(changeFreight(), QStringLiteral("(no exception)"));
  EXPECT_EQ(storedFreight(), QStringLiteral("1"));
  EXPECT_EQ(database_.queryText(QStringLiteral("SELECT 運費 FROM 紀錄")), QStringLiteral("1"));
}

// The tables behind a virtual table are its own: a trigger may not write them either, which would
// leave the virtual table corrupt.
TEST_F(DistrustedSchema, ATriggerThatWritesAVirtualTablesOwnTablesIsRefused) {
  database_.execute(QStringLiteral(
      "CREATE VIRTUAL TABLE 索引 USING fts4(內容);"
      "CREATE TRIGGER 記下 AFTER UPDATE ON \"訂貨主檔\" BEGIN "
      "INSERT INTO 索引_content (c0內容) VALUES (new.\"收貨人\"); END"));
  EXPECT_EQ(changeFreight(), QStringLiteral("table 索引_content may not be modified"));
  EXPECT_EQ(storedFreight(), QStringLiteral("32.38"));
}

}  // namespace
