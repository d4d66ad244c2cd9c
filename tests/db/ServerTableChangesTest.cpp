// What other users do to a table while this program has it open: add, drop or rename a column,
// change rows (which moves them on the server's disk), or lock the whole table.
#include <libpq-fe.h>

#include "GoogleTestSupport.h"
#include "TestDatabase.h"
#include "TestServer.h"

namespace {

using test_support::TestServer;

// A table of three rows, opened, and the server's own connection for the other user.
class OtherUsersTableChange : public testing::Test {
 protected:
  void SetUp() override {
    server_.execute(QStringLiteral(
        "CREATE TABLE 訂貨主檔 (訂單號碼 integer PRIMARY KEY, 客戶編號 varchar(5), 運費 "
        "numeric(19,4)); INSERT INTO 訂貨主檔 VALUES (1, 'A', 1), (2, 'B', 2), (3, 'C', 3)"));
    connection_ = db::OpenConnection(server_.connectionString());
    orders_ = connection_->openTable(QStringLiteral("訂貨主檔"));
    ASSERT_EQ(orders_->rowCount(), 3);
  }

  QString customers() const {
    QStringList codes;
    for (int row = 0; row < orders_->rowCount(); ++row) {
      codes.append(orders_->value(row, 1).text.toString());
    }
    return codes.join(u',');
  }

  TestServer server_;
  std::unique_ptr<db::Connection> connection_;
  std::unique_ptr<db::Cursor> orders_;
};

TEST_F(OtherUsersTableChange, AColumnAddedWhileOpenLeavesRefreshAndChangesWorking) {
  server_.execute(
      QStringLiteral("ALTER TABLE 訂貨主檔 ADD COLUMN 備註 text DEFAULT 'note'; "
                     "ALTER TABLE 訂貨主檔 ADD COLUMN 送貨日期 timestamp DEFAULT now(); "
                     "INSERT INTO 訂貨主檔 (訂單號碼, 客戶編號) VALUES (4, 'D')"));
  orders_->refresh();
  ASSERT_EQ(orders_->rowCount(), 4);
  EXPECT_EQ(orders_->columns().size(), 3u);
  EXPECT_EQ(customers(), QStringLiteral("A,B,C,D"));
  orders_->updateRow(3, {{1, QStringLiteral("E")}});
  orders_->insertRow(4, {{0, 5}, {1, QStringLiteral("F")}});
  orders_->deleteRow(0);
  orders_->refresh();
  EXPECT_EQ(customers(), QStringLiteral("B,C,E,F"));
  EXPECT_EQ(server_.scalar(QStringLiteral("SELECT string_agg(備註, ',' ORDER BY 訂單號碼) FROM "
                                          "訂貨主檔")),
            QStringLiteral("note,note,note,note"));
}

// Another user takes away a column the window reads.
struct RemovedColumnCase {
  std::string name;
  QString change;
  QString message;  // the server's
  friend void PrintTo(const RemovedColumnCase& removed, std::ostream* out) { *out << removed.name; }
};

class RemovedColumn : public OtherUsersTableChange,
                      public testing::WithParamInterface<RemovedColumnCase> {};

TEST_P(RemovedColumn, RefreshFailsWithTheServersMessageAndTheRowsStay) {
  server_.execute(GetParam().change);
  EXPECT_EQ(DatabaseMessageOf([&] { orders_->refresh(); }), GetParam().message);
  EXPECT_EQ(customers(), QStringLiteral("A,B,C"));
  // The program goes on: the failure does not leave the connection busy.
  EXPECT_EQ(DatabaseMessageOf([&] { orders_->refresh(); }), GetParam().message);
  std::unique_ptr<db::Cursor> command = connection_->openCommand(
      QStringLiteral("SELECT 訂單號碼 FROM 訂貨主檔 WHERE 訂單號碼 = ?"), {});
  EXPECT_EQ(command->rowCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Columns, RemovedColumn,
    testing::Values(
        RemovedColumnCase{"Dropped", QStringLiteral("ALTER TABLE 訂貨主檔 DROP COLUMN 運費"),
                          QStringLiteral("column \"運費\" does not exist")},
        RemovedColumnCase{"Renamed",
                          QStringLiteral("ALTER TABLE 訂貨主檔 RENAME COLUMN 客戶編號 TO 客戶"),
                          QStringLiteral("column \"客戶編號\" does not exist")}),
    CaseName());

TEST_F(OtherUsersTableChange, RowsComeInTheOrderOfThePrimaryKeyAfterChanges) {
  // An updated row is written anew at the end of the table's storage.
  orders_->updateRow(0, {{1, QStringLiteral("X")}});
  server_.execute(QStringLiteral("UPDATE 訂貨主檔 SET 運費 = 9 WHERE 訂單號碼 = 2"));
  orders_->refresh();
  EXPECT_EQ(customers(), QStringLiteral("X,B,C"));
}

TEST(ServerKeyOrder, AKeyOfTwoColumnsOrdersByItsOwnColumnOrder) {
  TestServer server;
  server.execute(
      QStringLiteral("CREATE TABLE lines (product integer, ord integer, note text, PRIMARY KEY "
                     "(ord, product)); INSERT INTO lines VALUES (1, 2, 'c'), (2, 1, 'b'), "
                     "(1, 1, 'a'), (3, 2, 'd')"));
  std::unique_ptr<db::Cursor> lines =
      db::OpenConnection(server.connectionString())->openTable(QStringLiteral("lines"));
  QString notes;
  for (int row = 0; row < lines->rowCount(); ++row) notes += lines->value(row, 2).text;
  EXPECT_EQ(notes, QStringLiteral("abcd"));
}

TEST(ServerKeyOrder, ACommandKeepsItsOwnOrder) {
  TestServer server;
  server.execute(QStringLiteral(
      "CREATE TABLE t (k integer PRIMARY KEY, c text); INSERT INTO t VALUES (1, 'a'), (2, 'b')"));
  std::unique_ptr<db::Cursor> cursor = db::OpenConnection(server.connectionString())
                                           ->openCommand(QStringLiteral("SELECT * FROM t ORDER BY "
                                                                        "k DESC"),
                                                         {});
  EXPECT_EQ(cursor->value(0, 1).text.toString(), QStringLiteral("b"));
}

// Another user's transaction holds the whole table (an administrator's ALTER TABLE, LOCK TABLE,
// the sample tool's --force) while this program reads or writes it.
TEST_F(OtherUsersTableChange, ATableLockIsReportedAsSuchAndARowLockAsARowLock) {
  const QString tableLocked = QStringLiteral(
      "The table is locked by another user who is changing it (an administrator altering it, for "
      "example); try again when they have finished");
  const QString rowLocked = QStringLiteral(
      "The row is locked by another user who is changing it; try again when they have finished");
  pg_conn* other = server_.connectAnother();
  PQclear(PQexec(other, "BEGIN; LOCK TABLE 訂貨主檔"));
  EXPECT_EQ(DatabaseMessageOf([&] { orders_->refresh(); }), tableLocked);
  EXPECT_EQ(DatabaseMessageOf([&] {
              orders_->updateRow(0, {{1, QStringLiteral("Y")}});
            }),
            tableLocked);
  PQclear(PQexec(other, "ROLLBACK; BEGIN; UPDATE 訂貨主檔 SET 客戶編號 = 'Z' WHERE 訂單號碼 = 1"));
  orders_->refresh();  // a read does not wait for rows
  EXPECT_EQ(DatabaseMessageOf([&] {
              orders_->updateRow(0, {{1, QStringLiteral("Y")}});
            }),
            rowLocked);
  PQclear(PQexec(other, "ROLLBACK"));
  PQfinish(other);
  orders_->updateRow(0, {{1, QStringLiteral("Y")}});
  EXPECT_EQ(customers(), QStringLiteral("Y,B,C"));
}

}  // namespace
