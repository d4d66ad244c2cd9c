#include "OrderDataTest.h"
#include "TestHelpers.h"

namespace {

// The orders table with one column changed, so that binding meets a fault.
class BindingFaultTest : public testing::Test {
 protected:
  void createOrdersWith(const QString& customerColumn, const QString& employeeColumn) {
    database.exec(
        QStringLiteral("CREATE TABLE 訂貨主檔 ("
                       " 訂單號碼 INTEGER PRIMARY KEY AUTOINCREMENT, %1 %2"
                       " 訂單日期 DATETIME, 要貨日期 DATETIME, 送貨日期 DATETIME,"
                       " 送貨方式 INTEGER, 運費 CURRENCY, 收貨人 NVARCHAR(40),"
                       " 送貨地址 NVARCHAR(60), 送貨城市 NVARCHAR(15), 送貨行政區 NVARCHAR(15),"
                       " 送貨郵遞區號 NVARCHAR(10), 送貨國家地區 NVARCHAR(15))")
            .arg(customerColumn, employeeColumn));
  }

  void expectOpenFailsWith(const QString& message) {
    OrderComponents order(database.connectionString());
    EXPECT_EQ(MessageOf<data::EDatabaseError>([&] { order.table->Open(); }), message);
    EXPECT_FALSE(order.table->Active());
    EXPECT_TRUE(order.connection->Connected());
    EXPECT_EQ(order.orderNumber->FieldNo(), 0);
  }

  TestDatabase database;
};

TEST_F(BindingFaultTest, MissingColumnFailsTheOpenWithTheFieldName) {
  createOrdersWith(QString(), QStringLiteral("員工編號 INTEGER,"));
  expectOpenFailsWith(QStringLiteral("ADOTable1: Field '客戶編號' not found"));
}

TEST_F(BindingFaultTest, TextColumnForAnIntegerFieldIsATypeMismatch) {
  createOrdersWith(QStringLiteral("客戶編號 NVARCHAR(5),"),
                   QStringLiteral("員工編號 NVARCHAR(10),"));
  expectOpenFailsWith(QStringLiteral(
      "ADOTable1: Type mismatch for field '員工編號', expecting: Integer actual: WideString"));
}

TEST_F(BindingFaultTest, TextColumnOfAnotherLengthStillBinds) {
  createOrdersWith(QStringLiteral("客戶編號 NVARCHAR(50),"), QStringLiteral("員工編號 INTEGER,"));
  OrderComponents order(database.connectionString());
  EXPECT_NO_THROW(order.table->Open());
  EXPECT_EQ(order.customerCode->FieldNo(), 2);
}

// Columns as other tools declare them: each binds its field, whether the table has rows or not.
struct OtherToolColumnsCase {
  const char* name;
  const char* customerColumn;
  const char* employeeColumn;
};

class OtherToolColumns : public BindingFaultTest,
                         public testing::WithParamInterface<OtherToolColumnsCase> {};

TEST_P(OtherToolColumns, BindWithRowsAndWithout) {
  createOrdersWith(QString::fromUtf8(GetParam().customerColumn),
                   QString::fromUtf8(GetParam().employeeColumn));
  {
    OrderComponents order(database.connectionString());
    EXPECT_NO_THROW(order.table->Open()) << "no rows";
  }
  database.exec(QStringLiteral("INSERT INTO 訂貨主檔 (客戶編號, 員工編號) VALUES ('VINET', 5)"));
  OrderComponents order(database.connectionString());
  ASSERT_NO_THROW(order.table->Open()) << "one row";
  EXPECT_EQ(order.customerCode->DisplayText(), QStringLiteral("VINET"));
  EXPECT_EQ(order.employeeNumber->AsInteger(), 5);
}

INSTANTIATE_TEST_SUITE_P(
    Declarations, OtherToolColumns,
    testing::Values(
        OtherToolColumnsCase{"int4", "客戶編號 NVARCHAR(5),", "員工編號 INT4,"},
        OtherToolColumnsCase{"mediumint", "客戶編號 NVARCHAR(5),", "員工編號 MEDIUMINT,"},
        OtherToolColumnsCase{"unsigned_int", "客戶編號 NVARCHAR(5),", "員工編號 UNSIGNED INT,"},
        OtherToolColumnsCase{"long_varchar", "客戶編號 LONG VARCHAR(5),", "員工編號 INTEGER,"},
        OtherToolColumnsCase{"untyped_text", "客戶編號,", "員工編號 INTEGER,"},
        OtherToolColumnsCase{"untyped_integer", "客戶編號 NVARCHAR(5),", "員工編號,"}),
    CaseName());

TEST(BindingTest, NamesAreMatchedWithoutRegardToLetterCase) {
  TestDatabase database;
  database.exec(
      QStringLiteral("CREATE TABLE Items (ItemCode NVARCHAR(8), Amount SMALLINT, Extra TEXT);"
                     "INSERT INTO Items VALUES ('abc', 7, 'unbound')"));
  OrderComponents order(database.connectionString());
  data::TADOTable& items = *new data::TADOTable(&order.owner);
  items.SetConnection(order.connection);
  items.SetTableName(QStringLiteral("items"));
  auto* code = AddField<data::TWideStringField>(order.owner, items, QStringLiteral("ITEMCODE"), 8);
  auto* amount = AddField<data::TIntegerField>(order.owner, items, QStringLiteral("amount"));
  items.Open();
  EXPECT_EQ(code->DisplayText(), QStringLiteral("abc"));
  EXPECT_EQ(amount->AsInteger(), 7);
  // A column that no field names is fetched but not reachable.
  EXPECT_EQ(items.FindField(QStringLiteral("Extra")), nullptr);
  EXPECT_EQ(items.FieldByName(QStringLiteral("Amount")), amount);
}

TEST_F(OrderDataTest, FieldByNameOfAnUnknownNameFailsWithTheDataSetsName) {
  openOrders();
  EXPECT_EQ(MessageOf<data::EDatabaseError>(
                [&] { components().table->FieldByName(QStringLiteral("訂單編號")); }),
            QStringLiteral("ADOTable1: Field '訂單編號' not found"));
}

TEST_F(OrderDataTest, FieldsCanBeModifiedWhenTheirColumnAndDataSetAllowIt) {
  addOrders(1);
  openOrders();
  EXPECT_TRUE(components().table->CanModify());
  EXPECT_FALSE(components().orderNumber->CanModify());  // read-only: numbered by the database
  EXPECT_TRUE(components().customerCode->CanModify());
  components().table->Close();
  EXPECT_FALSE(components().customerCode->CanModify());
}

}  // namespace
