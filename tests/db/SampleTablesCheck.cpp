#include "SampleTablesCheck.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "GoogleTestSupport.h"

using db::ColumnType;

void ExpectSampleTablesAsTheProgramReadsThem(db::Connection& connection, int orderCount) {
  auto orders = connection.openTable(QStringLiteral("訂貨主檔"));
  const std::vector<std::pair<QString, ColumnType>> expectedOrders = {
      {"訂單號碼", ColumnType::AutoInc},        {"客戶編號", ColumnType::WideString},
      {"員工編號", ColumnType::Integer},        {"訂單日期", ColumnType::DateTime},
      {"要貨日期", ColumnType::DateTime},       {"送貨日期", ColumnType::DateTime},
      {"送貨方式", ColumnType::Integer},        {"運費", ColumnType::BCD},
      {"收貨人", ColumnType::WideString},       {"送貨地址", ColumnType::WideString},
      {"送貨城市", ColumnType::WideString},     {"送貨行政區", ColumnType::WideString},
      {"送貨郵遞區號", ColumnType::WideString}, {"送貨國家地區", ColumnType::WideString}};
  ASSERT_EQ(orders->columns().size(), expectedOrders.size());
  for (std::size_t index = 0; index < expectedOrders.size(); ++index) {
    EXPECT_EQ(orders->columns()[index].name, expectedOrders[index].first);
    EXPECT_EQ(orders->columns()[index].type, expectedOrders[index].second) << index;
  }
  EXPECT_EQ(orders->columns()[1].size, 5);
  EXPECT_EQ(orders->columns()[8].size, 40);
  EXPECT_EQ(orders->rowCount(), orderCount);
  EXPECT_EQ(orders->value(0, 0).integer, 10248);
  EXPECT_TRUE(orders->canModify());

  auto lines = connection.openCommand(QStringLiteral("Select * From 訂貨明細"), {});
  const std::vector<ColumnType> expectedLines = {ColumnType::Integer, ColumnType::Integer,
                                                 ColumnType::BCD, ColumnType::SmallInt,
                                                 ColumnType::Single};
  ASSERT_EQ(lines->columns().size(), expectedLines.size());
  for (std::size_t index = 0; index < expectedLines.size(); ++index) {
    EXPECT_EQ(lines->columns()[index].type, expectedLines[index]) << index;
  }
  EXPECT_TRUE(lines->canModify());
}
