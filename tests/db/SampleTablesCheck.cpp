#include "SampleTablesCheck.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "GoogleTestSupport.h"
#include "TestDatabase.h"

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

namespace {

enum LineColumn { kLineOrder, kProduct, kPrice, kQuantity, kDiscount };

qint64 Number(db::Connection& connection, const QString& sql) {
  return connection.openCommand(sql, {})->value(0, 0).integer;
}

qint64 LinesOf(db::Connection& connection, qint64 orderNumber) {
  return Number(
      connection,
      QStringLiteral("SELECT count(*) FROM 訂貨明細 WHERE 訂單號碼 = %1").arg(orderNumber));
}

// A line for `orderNumber` that every rule accepts, with one value replaced.
std::vector<db::ColumnValue> LineWith(qint64 orderNumber, db::ColumnValue replaced) {
  // The products of the sample run from 1 to 77: 999 is free in every order.
  std::vector<db::ColumnValue> line = {{kLineOrder, orderNumber},
                                       {kProduct, 999},
                                       {kPrice, qint64{125000}},  // 12.50
                                       {kQuantity, 3},
                                       {kDiscount, 0.25}};
  line[replaced.first] = std::move(replaced);
  return line;
}

struct RefusedLine {
  const char* name;
  db::ColumnValue value;  // what differs from a line every rule accepts
  PerEngine message;
};

}  // namespace

void ExpectSampleRulesKept(db::Connection& connection, Engine engine) {
  EXPECT_EQ(Number(connection, QStringLiteral("SELECT count(*) FROM 訂貨明細 l WHERE NOT EXISTS "
                                              "(SELECT 1 FROM 訂貨主檔 o "
                                              "WHERE o.訂單號碼 = l.訂單號碼)")),
            0)
      << "lines without their order";
  const qint64 order = Number(connection, QStringLiteral("SELECT min(訂單號碼) FROM 訂貨明細"));
  const qint64 linesBefore = Number(connection, QStringLiteral("SELECT count(*) FROM 訂貨明細"));
  auto lines = connection.openCommand(
      QStringLiteral("Select * From 訂貨明細 Where 訂單號碼=?"),
      {{QStringLiteral("OrderNumber"), db::CommandParameter::Type::Integer, order}});
  const int shown = lines->rowCount();
  ASSERT_GT(shown, 0);

  const RefusedLine refusedLines[] = {
      {"order that does not exist",
       {kLineOrder, qint64{77}},
       {"FOREIGN KEY constraint failed",
        "insert or update on table \"訂貨明細\" violates foreign key constraint "
        "\"訂貨明細_訂單號碼_fkey\""}},
      {"no order number",
       {kLineOrder, QVariant()},
       {"NOT NULL constraint failed: 訂貨明細.訂單號碼",
        "null value in column \"訂單號碼\" of relation \"訂貨明細\" violates not-null constraint"}},
      {"discount beyond one",
       {kDiscount, 11078.0},
       {"CHECK constraint failed: 折扣 BETWEEN 0 AND 1",
        "new row for relation \"訂貨明細\" violates check constraint \"訂貨明細_折扣_check\""}},
      {"no quantity",
       {kQuantity, 0},
       {"CHECK constraint failed: 數量 > 0",
        "new row for relation \"訂貨明細\" violates check constraint \"訂貨明細_數量_check\""}},
      {"price below zero",
       {kPrice, qint64{-100}},
       {"CHECK constraint failed: 單價 >= 0",
        "new row for relation \"訂貨明細\" violates check constraint \"訂貨明細_單價_check\""}},
  };
  for (const RefusedLine& refused : refusedLines) {
    SCOPED_TRACE(refused.name);
    EXPECT_EQ(DatabaseMessageOf([&] { lines->insertRow(shown, LineWith(order, refused.value)); }),
              refused.message.on(engine));
    EXPECT_EQ(lines->rowCount(), shown);
  }
  // A line already stored, moved to an order that does not exist.
  EXPECT_EQ(DatabaseMessageOf([&] {
              lines->updateRow(0, {{kLineOrder, qint64{77}}});
            }),
            refusedLines[0].message.on(engine));
  EXPECT_EQ(lines->value(0, kLineOrder).integer, order);
  EXPECT_EQ(Number(connection, QStringLiteral("SELECT count(*) FROM 訂貨明細")), linesBefore);

  // The edges of every range are kept.
  EXPECT_EQ(DatabaseMessageOf([&] {
              lines->insertRow(shown, {{kLineOrder, order},
                                       {kProduct, 998},
                                       {kPrice, qint64{0}},
                                       {kQuantity, 1},
                                       {kDiscount, 1.0}});
            }),
            QStringLiteral("(no exception)"));
  const qint64 linesOfOrder = LinesOf(connection, order);
  EXPECT_EQ(linesOfOrder, shown + 1);

  auto orders = connection.openTable(QStringLiteral("訂貨主檔"));
  int row = 0;
  while (row < orders->rowCount() && orders->value(row, 0).integer != order) ++row;
  ASSERT_LT(row, orders->rowCount());
  EXPECT_EQ(DatabaseMessageOf([&] { orders->deleteRow(row); }), QStringLiteral("(no exception)"));
  EXPECT_EQ(LinesOf(connection, order), 0) << "the deleted order's lines";
  EXPECT_EQ(Number(connection, QStringLiteral("SELECT count(*) FROM 訂貨明細")),
            linesBefore + 1 - linesOfOrder)
      << "the other orders' lines";
}
