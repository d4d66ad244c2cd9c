/*
 * Checks how the connection and its data sets depend on each other: opening a data set connects,
 * while disconnecting or destroying the connection closes the data sets. The last test takes the
 * database layer away for a moment and must restore it.
 */
#include "OrderDataTest.h"
#include "TestHelpers.h"

namespace {

TEST_P(EngineOrderDataTest, OpeningATableConnectsFirst) {
  EXPECT_FALSE(components().connection->Connected());
  openOrders();
  EXPECT_TRUE(components().connection->Connected());
}

TEST_P(EngineOrderDataTest, OpeningTwiceOpensOnce) {
  addOrders(2);
  RecordingLink link;
  link.SetDataSource(components().tableSource);
  // Starts the count at zero after the link is attached, so that it holds only what opening tells.
  link.activeChanges = 0;
  data::TADOTable& table = openOrders();
  table.Next();
  table.Open();
  EXPECT_EQ(link.activeChanges, 1);
  // A second Open that really opened would have gone back to the first record.
  EXPECT_EQ(table.RecNo(), 2);
}

TEST_P(EngineOrderDataTest, DisconnectingClosesEveryDataSetAndTwiceDoesNothing) {
  addOrders(1);
  addLine(1, 1, QStringLiteral("1"), 1, QStringLiteral("0"));
  openOrders();
  components().openLinesOf(1);
  components().table->Edit();
  components().customerCode->SetText(QStringLiteral("LOST"));

  // Disconnecting drops the edit in progress instead of posting it, so the database still holds
  // C1.
  components().connection->SetConnected(false);
  EXPECT_FALSE(components().connection->Connected());
  EXPECT_FALSE(components().table->Active());
  EXPECT_FALSE(components().query->Active());
  EXPECT_EQ(database.text(QStringLiteral("SELECT 客戶編號 FROM 訂貨主檔")), QStringLiteral("C1"));

  EXPECT_NO_THROW(components().connection->SetConnected(false));
  EXPECT_FALSE(components().connection->Connected());
}

TEST_P(EngineOrderDataTest, MissingDatabaseLeavesEverythingClosed) {
  OrderComponents order(database.shared().missingDatabase().connectionString);
  EXPECT_THROW(order.table->Open(), core::EOleException);
  EXPECT_FALSE(order.table->Active());
  EXPECT_FALSE(order.connection->Connected());
}

TEST_P(EngineOrderDataTest, DestroyingTheConnectionClosesAndDetachesItsDataSets) {
  addOrders(1);
  openOrders();
  // The table outlives its connection and must not keep a pointer to it.
  delete components().connection;
  EXPECT_FALSE(components().table->Active());
  EXPECT_EQ(components().table->Connection(), nullptr);
  EXPECT_EQ(MessageOf<data::EDatabaseError>([&] { components().table->Open(); }),
            QStringLiteral("ADOTable1: Missing Connection or ConnectionString"));
}

TEST(ConnectionTest, CreatingAConnectionWithoutTheDatabaseLayerFails) {
  db::ShutdownDatabaseLayer();
  core::TComponent owner(nullptr);
  EXPECT_EQ(MessageOf<core::EOleSysError>([&] { new data::TADOConnection(&owner); }),
            QStringLiteral("Error creating object.  Please verify that the Microsoft Data Access "
                           "Components 2.1 (or later) have been properly installed"));
  // The constructor threw, so the owner must not still list the component that was never finished.
  EXPECT_EQ(owner.ComponentCount(), 0);
  // The layer is shared by the whole test program. A failed EXPECT does not end the test, so this
  // line still runs after one and later tests can connect.
  db::InitializeDatabaseLayer();
}

}  // namespace
