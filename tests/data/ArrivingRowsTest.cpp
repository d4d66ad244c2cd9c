// A large orders table opens with its first rows while the rest arrive in the background: the
// user moves, edits and drills down meanwhile; what needs every row waits for it; rows that
// arrive never move the current record or disturb a pending edit.
#include <QString>
#include <QThread>

#include "OrderDataTest.h"
#include "data/DataSet.h"

namespace {

constexpr int kOrders = 20000;

class ArrivingRowsTest : public EngineOrderDataTest {
 protected:
  ArrivingRowsTest() {
    const QString counting = database.engine() == Engine::Postgres
                                 ? QStringLiteral("generate_series(1, %1) AS n(i)")
                                 : QStringLiteral(
                                       "(WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
                                       "SELECT i + 1 FROM n WHERE i < %1) SELECT i FROM n)");
    database.exec(
        QStringLiteral(
            "INSERT INTO 訂貨主檔 (訂單號碼, 客戶編號) SELECT i, 'C' || (i % 1000) FROM %1")
            .arg(counting.arg(kOrders)));
    if (database.engine() == Engine::Postgres) {
      database.exec(QStringLiteral("ALTER TABLE 訂貨主檔 ALTER COLUMN 訂單號碼 RESTART WITH %1")
                        .arg(kOrders + 1));
    }
  }

  // Takes rows in as the grid does, until the last has come.
  void takeEveryArrivingRow() {
    data::TADOTable& table = *components().table;
    while (table.FetchingRows()) {
      table.TakeArrivedRows();
      QThread::msleep(2);
    }
  }

  int currentOrder() { return components().orderNumber->AsInteger(); }
};

// Whether the engine counts the rows at once or waits for them, the count and Last are the whole
// table's.
TEST_P(ArrivingRowsTest, LastAndRecordCountAreTheWholeTables) {
  data::TADOTable& orders = openOrders();
  EXPECT_EQ(orders.RecordCount(), kOrders);
  orders.Close();
  openOrders().Last();
  EXPECT_EQ(currentOrder(), kOrders);
  EXPECT_TRUE(orders.Eof());
  EXPECT_EQ(orders.RecNo(), kOrders);
}

// A count is a question: it waits for the rows it counts, but takes none in, so that no record
// moves and no control hears of rows it has not been told of, also after a Refresh whose record is
// still to be found again.
TEST_P(ArrivingRowsTest, RecordCountMovesNoRecordAndTellsTheControlsNothing) {
  data::TADOTable& orders = openOrders();
  orders.MoveBy(18999);
  orders.Refresh();
  const int recordBefore = orders.RecNo();
  const int rowsBefore = orders.DisplayRowCount();
  RecordingLink link;
  link.SetDataSource(components().tableSource);
  EXPECT_EQ(orders.RecordCount(), kOrders);
  EXPECT_EQ(orders.RecNo(), recordBefore);
  EXPECT_EQ(orders.DisplayRowCount(), rowsBefore);
  EXPECT_EQ(link.scrolls + link.dataSetChanges + link.recordChanges, 0);
  // Taken in, the rows move the record to the one Refresh kept, as they would have anyway.
  takeEveryArrivingRow();
  EXPECT_EQ(currentOrder(), 19000);
}

TEST_P(ArrivingRowsTest, AMovePastTheRowsFetchedWaitsForThem) {
  data::TADOTable& orders = openOrders();
  EXPECT_EQ(orders.MoveBy(15000), 15000);
  EXPECT_EQ(currentOrder(), 15001);
  EXPECT_FALSE(orders.Eof());
  orders.MoveBy(kOrders);
  EXPECT_EQ(currentOrder(), kOrders);
  EXPECT_TRUE(orders.Eof());
}

TEST_P(ArrivingRowsTest, ArrivingRowsMoveNeitherTheCurrentRecordNorAPendingEdit) {
  data::TADOTable& orders = openOrders();
  orders.MoveBy(3);
  orders.Edit();
  components().shipName->SetAsString(QStringLiteral("改過"));
  RecordingLink link;
  link.SetDataSource(components().tableSource);
  takeEveryArrivingRow();
  EXPECT_EQ(orders.State(), data::TDataSetState::dsEdit);
  EXPECT_EQ(orders.RecNo(), 4);
  EXPECT_EQ(components().shipName->AsString(), QStringLiteral("改過"));
  EXPECT_EQ(link.scrolls, 0);
  orders.Post();
  EXPECT_EQ(database.text(QStringLiteral("SELECT 收貨人 FROM 訂貨主檔 WHERE 訂單號碼 = 4")),
            QStringLiteral("改過"));
  EXPECT_EQ(orders.RecordCount(), kOrders);
}

TEST_P(ArrivingRowsTest, ChangesAndTheDrillDownWorkWhileRowsArrive) {
  addLine(2, 11, QStringLiteral("14"), 12, QStringLiteral("0"));
  data::TADOTable& orders = openOrders();
  orders.Delete();  // order 1
  orders.Insert();
  components().customerCode->SetAsString(QStringLiteral("NEW"));
  orders.Post();
  const int inserted = currentOrder();
  components().openLinesOf(2);
  EXPECT_EQ(components().productNumber->AsInteger(), 11);
  // Every row once: the new one is not fetched a second time, the deleted one never comes back.
  EXPECT_EQ(orders.RecordCount(), kOrders);
  int seenInserted = 0;
  for (orders.First(); !orders.Eof(); orders.Next()) {
    ASSERT_NE(currentOrder(), 1);
    if (currentOrder() == inserted) ++seenInserted;
  }
  EXPECT_EQ(seenInserted, 1);
  EXPECT_EQ(database.number(QStringLiteral("SELECT count(*) FROM 訂貨主檔")), kOrders);
}

// Refresh answers with the first rows; the record that was current becomes current again once its
// row has come, unless the user has moved on, or the record that took its place when it is gone.
TEST_P(ArrivingRowsTest, RefreshShowsTheCurrentRecordAgainOnceItsRowArrives) {
  data::TADOTable& orders = openOrders();
  orders.MoveBy(18999);
  ASSERT_EQ(currentOrder(), 19000);
  orders.Refresh();
  takeEveryArrivingRow();
  EXPECT_EQ(currentOrder(), 19000);
  EXPECT_EQ(orders.RecNo(), 19000);
}

TEST_P(ArrivingRowsTest, AMoveAfterRefreshWinsOverTheRecordItKept) {
  data::TADOTable& orders = openOrders();
  orders.MoveBy(18999);
  orders.Refresh();
  orders.First();
  takeEveryArrivingRow();
  EXPECT_EQ(currentOrder(), 1);
}

TEST_P(ArrivingRowsTest, ARecordGoneSinceGivesItsPlaceToTheOneNowThere) {
  data::TADOTable& orders = openOrders();
  orders.MoveBy(18999);
  // Another program writes to an SQLite file only once no fetch reads it.
  takeEveryArrivingRow();
  database.exec(QStringLiteral("DELETE FROM 訂貨主檔 WHERE 訂單號碼 = 19000"));
  orders.Refresh();
  takeEveryArrivingRow();
  EXPECT_EQ(currentOrder(), 19001);
}

ON_EVERY_ENGINE(ArrivingRowsTest);

}  // namespace
