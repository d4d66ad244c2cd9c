// Refresh re-reads the rows that other users may have changed, and keeps the record that was
// current: found by its key when it is still there, otherwise the one now at its position.

#include <vector>

#include "OrderDataTest.h"
#include "TestHelpers.h"

namespace {

struct RefreshCase {
  const char* name;
  std::vector<int> orders;  // order numbers in the database before opening
  int current;              // the order made current before the refresh
  QString othersChange;     // what another user does meanwhile
  int currentAfter;         // order number current after the refresh
};

class RefreshTest : public EngineCaseOrderDataTest<RefreshCase> {};

TEST_P(RefreshTest, KeepsTheCurrentRecord) {
  const RefreshCase& refresh = testCase();
  for (int order : refresh.orders)
    database.exec(QStringLiteral("INSERT INTO 訂貨主檔 (訂單號碼) VALUES (%1)").arg(order));
  data::TADOTable& table = openOrders();
  while (components().orderNumber->AsInteger() != refresh.current && !table.Eof()) table.Next();
  ASSERT_EQ(components().orderNumber->AsInteger(), refresh.current);

  database.exec(refresh.othersChange);
  table.Refresh();

  EXPECT_EQ(components().orderNumber->AsInteger(), refresh.currentAfter);
}

const RefreshCase refreshCases[] = {
    {"order_inserted_before_it", {10, 20}, 20, "INSERT INTO 訂貨主檔 (訂單號碼) VALUES (5)", 20},
    {"order_deleted_before_it", {10, 20, 30}, 20, "DELETE FROM 訂貨主檔 WHERE 訂單號碼 = 10", 20},
    {"order_inserted_after_it", {10, 20}, 10, "INSERT INTO 訂貨主檔 (訂單號碼) VALUES (15)", 10},
    {"it_was_deleted_the_next_takes_its_place",
     {10, 20, 30},
     20,
     "DELETE FROM 訂貨主檔 WHERE 訂單號碼 = 20",
     30},
    {"the_last_was_deleted_the_one_before_takes_its_place",
     {10, 20},
     20,
     "DELETE FROM 訂貨主檔 WHERE 訂單號碼 = 20",
     10},
};

ON_EVERY_ENGINE_FOR_EACH(RefreshTest, testing::ValuesIn(refreshCases));

TEST_P(EngineOrderDataTest, RefreshKeepsTheCurrentLineByItsTwoColumnKey) {
  addOrders(1);
  addLine(1, 20, QStringLiteral("1"), 1, QStringLiteral("0"));
  addLine(1, 30, QStringLiteral("1"), 1, QStringLiteral("0"));
  components().openLinesOf(1);
  components().query->Next();
  ASSERT_EQ(components().productNumber->AsInteger(), 30);

  database.exec(
      QStringLiteral("DELETE FROM 訂貨明細 WHERE 產品編號 = 20;"
                     "INSERT INTO 訂貨明細 VALUES (1, 10, 1, 1, 0);"
                     "INSERT INTO 訂貨明細 VALUES (1, 5, 1, 1, 0)"));
  components().query->Refresh();

  EXPECT_EQ(components().productNumber->AsInteger(), 30);
}

}  // namespace
