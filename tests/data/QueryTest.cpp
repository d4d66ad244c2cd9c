/*
 * Checks the query component on the order-lines table: how added SQL lines become one command text
 * with a parameter, and how the query opens, edits, posts, deletes and closes. The TEST_F cases
 * work on the text and its parameters without opening the query. The TEST_P cases store orders and
 * lines first, then open through openLinesOf. Where a change is made, separate SQL through the
 * fixture's database tells what was really stored, apart from what the fields show.
 */
#include "OrderDataTest.h"
#include "TestHelpers.h"

namespace {

using data::TDataSetState;

TEST_F(OrderDataTest, DrillDownTextIsTheTwoLinesWithOneIntegerParameter) {
  OrderComponents& order = components();
  order.query->SQL().Clear();
  order.query->SQL().Add(QStringLiteral("Select * From 訂貨明細 Where "));
  order.query->SQL().Add(QStringLiteral("訂單號碼=:OrderNumber"));
  // Each line, the last included, ends in CR LF, so two Add calls give two line ends.
  EXPECT_EQ(order.query->CommandText(),
            QStringLiteral("Select * From 訂貨明細 Where \r\n訂單號碼=:OrderNumber\r\n"));
  ASSERT_EQ(order.query->Parameters().Count(), 1);
  // The lookup ignores letter case, while Name() keeps the spelling used after the colon in the
  // text.
  data::TParameter* parameter =
      order.query->Parameters().ParamByName(QStringLiteral("ordernumber"));
  EXPECT_EQ(parameter->Name(), QStringLiteral("OrderNumber"));
  EXPECT_EQ(parameter->DataType(), data::TFieldType::ftUnknown);
  // The type stays unknown until a value arrives; an int then settles it as ftInteger.
  parameter->SetValue(10248);
  EXPECT_EQ(parameter->DataType(), data::TFieldType::ftInteger);
  EXPECT_EQ(parameter->Direction(), data::TParameterDirection::pdInput);
  EXPECT_EQ(parameter->Value(), QVariant(10248));
}

TEST_F(OrderDataTest, UnknownParameterFailsWithTheQuerysName) {
  EXPECT_EQ(MessageOf<data::EDatabaseError>(
                [&] { components().query->Parameters().ParamByName(QStringLiteral("Missing")); }),
            QStringLiteral("ADOQuery1: Parameter 'Missing' not found"));
}

TEST_P(EngineOrderDataTest, OpeningTheQueryBindsTheNumberAndReturnsThatOrdersLines) {
  addOrders(2);
  // A line of another order: if the number were not bound, RecordCount would be 3 instead of 2.
  addLine(1, 11, QStringLiteral("14"), 12, QStringLiteral("0"));
  addLine(2, 42, QStringLiteral("9.8"), 10, QStringLiteral("0.15"));
  addLine(2, 72, QStringLiteral("34.8"), 5, QStringLiteral("0"));
  components().openLinesOf(2);
  data::TADOQuery& query = *components().query;
  EXPECT_EQ(query.State(), TDataSetState::dsBrowse);
  EXPECT_TRUE(query.Bof());
  EXPECT_EQ(query.RecordCount(), 2);
  EXPECT_EQ(components().productNumber->AsInteger(), 42);
  EXPECT_EQ(components().unitPrice->DisplayText(), QStringLiteral("9.8"));
  query.Next();
  EXPECT_EQ(components().productNumber->AsInteger(), 72);
  EXPECT_TRUE(query.CanModify());
}

TEST_P(EngineOrderDataTest, AnOrderWithoutLinesOpensEmpty) {
  addOrders(1);
  components().openLinesOf(1);
  EXPECT_TRUE(components().query->IsEmpty());
  EXPECT_TRUE(components().query->Bof());
  EXPECT_TRUE(components().query->Eof());
}

TEST_P(EngineOrderDataTest, ChangingTheTextClosesTheQueryAndNeverRunsIt) {
  addOrders(1);
  addLine(1, 11, QStringLiteral("14"), 12, QStringLiteral("0"));
  OrderComponents& order = components();
  order.openLinesOf(1);
  order.query->Edit();
  // Left unposted on purpose, so 99 must never reach the table.
  order.quantity->SetAsInteger(99);
  // A line at a time: the first alone is no statement, and must not fail.
  EXPECT_NO_THROW(order.query->SQL().Clear());
  EXPECT_FALSE(order.query->Active());
  EXPECT_NO_THROW(order.query->SQL().Add(QStringLiteral("Select * From 訂貨明細 Where ")));
  // No such column exists, so running this text would raise an error; adding it quietly shows that
  // it was not run.
  EXPECT_NO_THROW(order.query->SQL().Add(QStringLiteral("No Such Column=:Value")));
  EXPECT_FALSE(order.query->Active());
  // The pending change was discarded with the close.
  EXPECT_EQ(database.number(QStringLiteral("SELECT 數量 FROM 訂貨明細")), 12);
}

TEST_P(EngineOrderDataTest, ClosingTheQueryLeavesTheConnectionOpen) {
  addOrders(1);
  components().openLinesOf(1);
  components().query->Close();
  EXPECT_FALSE(components().query->Active());
  EXPECT_TRUE(components().connection->Connected());
}

TEST_P(EngineOrderDataTest, QueryLinesCanBeStoredEditedAndDeleted) {
  addOrders(1);
  OrderComponents& order = components();
  order.openLinesOf(1);
  order.query->Edit();  // no lines: a new one
  EXPECT_EQ(order.query->State(), TDataSetState::dsInsert);
  order.lineOrderNumber->SetText(QStringLiteral("1"));
  order.productNumber->SetText(QStringLiteral("5"));
  order.unitPrice->SetText(QStringLiteral("21.35"));
  order.quantity->SetText(QStringLiteral("3"));
  order.discount->SetText(QStringLiteral("0.1"));
  order.query->Post();
  // The comparison is made in the database and gives one truth value, 1 on SQLite and t on
  // PostgreSQL, which number() turns into 1 for both.
  EXPECT_EQ(database.number(QStringLiteral("SELECT 單價 = 21.35 AND 數量 = 3 FROM 訂貨明細")), 1);

  order.query->Edit();
  order.quantity->SetText(QStringLiteral("4"));
  order.query->Post();
  EXPECT_EQ(database.number(QStringLiteral("SELECT 數量 FROM 訂貨明細")), 4);

  order.query->Delete();
  EXPECT_TRUE(order.query->IsEmpty());
  EXPECT_EQ(database.number(QStringLiteral("SELECT COUNT(*) FROM 訂貨明細")), 0);
}

}  // namespace
