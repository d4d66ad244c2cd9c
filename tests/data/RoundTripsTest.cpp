// The server is often a slow link away, where each request costs its round trip: opening the
// orders and drilling down into an order's lines make few requests, and a table's description is
// asked for once per session, not again by each drill-down.

#include <cstdint>

#include "OrderDataTest.h"
#include "db/api/RoundTrips.h"

namespace {

class RoundTripsTest : public OrderDataFixture {
 protected:
  RoundTripsTest() : OrderDataFixture(Engine::Postgres) {
    addOrders(3);
    addLine(1, 11, QStringLiteral("14"), 12, QStringLiteral("0"));
    addLine(2, 42, QStringLiteral("9.8"), 10, QStringLiteral("0"));
  }

  // Requests `action` sends to the server.
  template <typename Action>
  std::int64_t requestsOf(Action action) {
    const std::int64_t before = db::RoundTrips();
    action();
    return db::RoundTrips() - before;
  }
};

TEST_F(RoundTripsTest, OpeningTheOrdersAndDrillingDownMakeFewRequests) {
  // Connecting sets the session up in one request.
  EXPECT_EQ(requestsOf([&] { components().connection->Open(); }), 1);
  // The table's description with its key, then its rows.
  EXPECT_EQ(requestsOf([&] { openOrders(); }), 2);
  ASSERT_EQ(components().table->RecordCount(), 3);
  // The query's text is checked as each line is added, then its rows come; the lines' table is
  // described, and the texts checked, by the first drill-down only: a later one is one request.
  EXPECT_EQ(requestsOf([&] { components().openLinesOf(1); }), 4);
  EXPECT_EQ(requestsOf([&] { components().openLinesOf(2); }), 1);
  EXPECT_EQ(components().productNumber->AsInteger(), 42);
  // Refresh asks for the rows only.
  EXPECT_EQ(requestsOf([&] { components().table->Refresh(); }), 1);
}

TEST_F(RoundTripsTest, ATableWhoseShapeChangedSinceItWasDescribedIsDescribedAgain) {
  components().openLinesOf(1);
  // The column comes back as a new column of the table, which its old description does not know.
  database.exec(QStringLiteral("ALTER TABLE 訂貨明細 DROP COLUMN 折扣"));
  database.exec(QStringLiteral("ALTER TABLE 訂貨明細 ADD COLUMN 折扣 real NOT NULL DEFAULT 0"));
  components().openLinesOf(2);
  ASSERT_TRUE(components().query->CanModify());
  components().query->Edit();
  components().discount->SetAsFloat(0.5);
  components().query->Post();
  EXPECT_EQ(database.text(QStringLiteral("SELECT 折扣 FROM 訂貨明細 WHERE 產品編號 = 42")),
            QStringLiteral("0.5"));
}

}  // namespace
