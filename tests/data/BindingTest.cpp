/*
 * Creates tables whose columns differ from what the data set's fields expect, opens a data set on
 * them, and checks either the message of the failed open or the values that came through. The
 * binding fault tests start from a database without tables, so createOrdersWith has to run before
 * any component opens the orders table. Later tests declare a small items table with their own
 * fields, and the last two use the regular order tables.
 */
#include "OrderDataTest.h"
#include "TestHelpers.h"

namespace {

// The orders table with its customer and employee columns as given, so that binding meets a fault.
class BindingFaultFixture {
 protected:
  // The engine is passed in because the derived suites get it differently: as the whole parameter,
  // as the first part of a tuple, or fixed to SQLite.
  explicit BindingFaultFixture(Engine engine) : database(engine) {}

  // Both arguments go into the statement as raw SQL, so each brings its own trailing comma, as in
  // "員工編號 INTEGER,". An empty string leaves the column out and the statement still parses.
  void createOrdersWith(const QString& customerColumn, const QString& employeeColumn) {
    using namespace engine_types;
    const Engine engine = database.engine();
    // The first arg call fills %1 to %9 in one pass, and the second fills the lowest marker left,
    // %10. The column texts must not contain a percent marker of their own, or the second call
    // would replace that instead.
    database.exec(QStringLiteral("CREATE TABLE 訂貨主檔 ("
                                 " 訂單號碼 %1, %2 %3 訂單日期 %4, 要貨日期 %4, 送貨日期 %4,"
                                 " 送貨方式 %5, 運費 %6, 收貨人 %7, 送貨地址 %8, 送貨城市 %9,"
                                 " 送貨行政區 %9, 送貨郵遞區號 %10, 送貨國家地區 %9)")
                      .arg(kNumberedKey.on(engine), customerColumn, employeeColumn,
                           kDateTime.on(engine), kInteger.on(engine), kCurrency.on(engine),
                           Text(40).on(engine), Text(60).on(engine), Text(15).on(engine))
                      .arg(Text(10).on(engine)));
  }

  // Expects the table to exist already. The components are made anew here, so no field carries a
  // binding from an earlier open.
  void expectOpenFailsWith(const QString& message) {
    OrderComponents order(database.connectionString());
    EXPECT_EQ(MessageOf<data::EDatabaseError>([&] { order.table->Open(); }), message);
    EXPECT_FALSE(order.table->Active());
    // The fault concerns one table only, so the connection stays up for other data sets.
    EXPECT_TRUE(order.connection->Connected());
    // The order number column exists in the table, so 0 here shows that a failed open leaves even
    // a field with a matching column unbound.
    EXPECT_EQ(order.orderNumber->FieldNo(), 0);
  }

  TestDatabase database;
};

class BindingFaultTest : public BindingFaultFixture, public testing::TestWithParam<Engine> {
 protected:
  // GetParam is static, so it can be called here although the fixture base is constructed before
  // the gtest base.
  BindingFaultTest() : BindingFaultFixture(GetParam()) {}
  QString customerColumn() const {
    return QStringLiteral("客戶編號 %1,").arg(engine_types::Text(5).on(GetParam()));
  }
};
ON_EVERY_ENGINE(BindingFaultTest);

TEST_P(BindingFaultTest, MissingColumnFailsTheOpenWithTheFieldName) {
  createOrdersWith(QString(),
                   QStringLiteral("員工編號 %1,").arg(engine_types::kInteger.on(GetParam())));
  // The created table has the columns of the other fields, so the message can name only this one.
  expectOpenFailsWith(QStringLiteral("ADOTable1: Field '客戶編號' not found"));
}

TEST_P(BindingFaultTest, TextColumnOfAnotherLengthStillBinds) {
  createOrdersWith(QStringLiteral("客戶編號 %1,").arg(engine_types::Text(50).on(GetParam())),
                   QStringLiteral("員工編號 %1,").arg(engine_types::kInteger.on(GetParam())));
  OrderComponents order(database.connectionString());
  EXPECT_NO_THROW(order.table->Open());
  // The customer code is the second column, and 0 would mean that it was not bound.
  EXPECT_EQ(order.customerCode->FieldNo(), 2);
}

// A column of another type for the integer field of the employee number.
struct MismatchCase {
  const char* name;
  // SQL type for SQLite first, then for the server.
  PerEngine employeeColumn;
  const char* actual;  // the column's type as the message names it
};

class TypeMismatchTest : public BindingFaultFixture,
                         public testing::TestWithParam<std::tuple<Engine, MismatchCase>> {
 protected:
  TypeMismatchTest() : BindingFaultFixture(std::get<0>(GetParam())) {}
};

TEST_P(TypeMismatchTest, FailsTheOpenNamingBothTypes) {
  const auto& [engine, mismatch] = GetParam();
  createOrdersWith(QStringLiteral("客戶編號 %1,").arg(engine_types::Text(5).on(engine)),
                   QStringLiteral("員工編號 %1,").arg(mismatch.employeeColumn.on(engine)));
  expectOpenFailsWith(
      QStringLiteral("ADOTable1: Type mismatch for field '員工編號', expecting: Integer actual: %1")
          .arg(QLatin1String(mismatch.actual)));
}

// Each case runs on both engines and expects the same type name from both: BIGINT and bigint each
// end the message with "expecting: Integer actual: LargeInt".
ON_EVERY_ENGINE_FOR_EACH(
    TypeMismatchTest,
    testing::Values(MismatchCase{"text", {"NVARCHAR(10)", "varchar(10)"}, "WideString"},
                    MismatchCase{"sixty_four_bits", {"BIGINT", "bigint"}, "LargeInt"},
                    MismatchCase{"fraction", {"CURRENCY", "numeric(19,4)"}, "BCD"}));

// Columns as other tools declare them: each binds its field, whether the table has rows or not.
struct OtherToolColumnsCase {
  const char* name;
  // A whole column definition with its trailing comma, as createOrdersWith needs it.
  const char* customerColumn;
  const char* employeeColumn;
};

// These names are SQLite's and other tools'; the server knows none of them.
class OtherToolColumns : public BindingFaultFixture,
                         public testing::TestWithParam<OtherToolColumnsCase> {
 protected:
  OtherToolColumns() : BindingFaultFixture(Engine::Sqlite) {}
};

TEST_P(OtherToolColumns, BindWithRowsAndWithout) {
  createOrdersWith(QString::fromUtf8(GetParam().customerColumn),
                   QString::fromUtf8(GetParam().employeeColumn));
  {
    // With no rows, an untyped column offers neither a declared type nor a value to judge by, and
    // must bind all the same. The block destroys these components before the row is inserted, so
    // the second open starts with unbound fields.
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

using BindingTest = testing::TestWithParam<Engine>;
ON_EVERY_ENGINE(BindingTest);

// The server also folds the names that SQL does not quote to lower case.
TEST_P(BindingTest, NamesAreMatchedWithoutRegardToLetterCase) {
  TestDatabase database(GetParam());
  using namespace engine_types;
  database.exec(QStringLiteral("CREATE TABLE Items (ItemCode %1, Amount %2, Extra %3);"
                               "INSERT INTO Items VALUES ('abc', 7, 'unbound')")
                    .arg(Text(8).on(GetParam()), kSmallInt.on(GetParam()), kMemo.on(GetParam())));
  OrderComponents order(database.connectionString());
  // Owned by order.owner, as are the fields added below, so nothing here is deleted by hand.
  data::TADOTable& items = *new data::TADOTable(&order.owner);
  items.SetConnection(order.connection);
  items.SetTableName(QStringLiteral("items"));
  auto* code = AddField<data::TWideStringField>(order.owner, items, QStringLiteral("ITEMCODE"), 8);
  // The column is a small integer, which the wider integer field accepts, unlike the 64-bit column
  // in the mismatch cases.
  auto* amount = AddField<data::TIntegerField>(order.owner, items, QStringLiteral("amount"));
  items.Open();
  EXPECT_EQ(code->DisplayText(), QStringLiteral("abc"));
  EXPECT_EQ(amount->AsInteger(), 7);
  // A column that no field names is not read, nor reachable.
  EXPECT_EQ(items.FindField(QStringLiteral("Extra")), nullptr);
  // Looking a field up ignores case too: the field was named "amount".
  EXPECT_EQ(items.FieldByName(QStringLiteral("Amount")), amount);
}

// A file from someone else may hold, beside the columns the fields bind, one whose values are far
// larger than the program reads (here 20 MB, generated in every row): the table opens all the
// same, as the open reads only the columns of its fields.
TEST(FieldColumns, AreAllATableReadsSoThatAHugeValueInAnotherColumnIsNeverRead) {
  TestDatabase database(Engine::Sqlite);
  // SQLite computes a VIRTUAL column when it is read and stores nothing for it, so the file stays
  // small, while a query that selected Picture would have to produce all 20,000,000 bytes.
  database.exec(QStringLiteral(
      "CREATE TABLE items (ItemCode NVARCHAR(8), Amount SMALLINT, Picture BLOB GENERATED ALWAYS "
      "AS (zeroblob(20000000)) VIRTUAL); INSERT INTO items (ItemCode, Amount) VALUES ('abc', 7)"));
  OrderComponents order(database.connectionString());
  data::TADOTable& items = *new data::TADOTable(&order.owner);
  items.SetConnection(order.connection);
  items.SetTableName(QStringLiteral("items"));
  auto* code = AddField<data::TWideStringField>(order.owner, items, QStringLiteral("ItemCode"), 8);
  AddField<data::TIntegerField>(order.owner, items, QStringLiteral("Amount"));
  items.Open();
  EXPECT_EQ(code->DisplayText(), QStringLiteral("abc"));
}

// FindField answers an unknown name with null, whereas FieldByName throws, so its callers need no
// null check.
TEST_P(EngineOrderDataTest, FieldByNameOfAnUnknownNameFailsWithTheDataSetsName) {
  openOrders();
  EXPECT_EQ(MessageOf<data::EDatabaseError>(
                [&] { components().table->FieldByName(QStringLiteral("訂單編號")); }),
            QStringLiteral("ADOTable1: Field '訂單編號' not found"));
}

TEST_P(EngineOrderDataTest, FieldsCanBeModifiedWhenTheirColumnAndDataSetAllowIt) {
  addOrders(1);
  openOrders();
  EXPECT_TRUE(components().table->CanModify());
  EXPECT_FALSE(components().orderNumber->CanModify());  // read-only: numbered by the database
  EXPECT_TRUE(components().customerCode->CanModify());
  // Closing the data set is enough to make a field unmodifiable that was modifiable a moment
  // before.
  components().table->Close();
  EXPECT_FALSE(components().customerCode->CanModify());
}

}  // namespace
