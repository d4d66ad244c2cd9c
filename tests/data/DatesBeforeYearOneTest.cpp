// A date before year 1, as another program stored it, shows as no date rather than as another
// one, and the row that holds it is changed and deleted without its date being changed.

#include "OrderDataTest.h"
#include "TestHelpers.h"

namespace {

struct EarlyDateCase {
  const char* name;
  QString stored;  // SQL literal
};

class DatesBeforeYearOne : public EngineCaseOrderDataTest<EarlyDateCase> {
 protected:
  QString storedDate(int order) {
    return database.text(
        QStringLiteral("SELECT 訂單日期 FROM 訂貨主檔 WHERE 訂單號碼 = %1").arg(order));
  }
};

TEST_P(DatesBeforeYearOne, ShowNoOtherDateAndStayAsStored) {
  database.exec(QStringLiteral("INSERT INTO 訂貨主檔 (訂單號碼, 客戶編號, 訂單日期) VALUES "
                               "(1, 'C1', %1), (2, 'C2', %1)")
                    .arg(testCase().stored));
  const QString stored = storedDate(2);
  data::TADOTable& table = openOrders();
  EXPECT_EQ(components().orderDate->DisplayText(), QString());
  EXPECT_TRUE(components().orderDate->IsNull());

  table.Next();
  table.Edit();
  components().customerCode->SetText(QStringLiteral("X2"));
  table.Post();
  table.First();
  table.Delete();

  EXPECT_EQ(database.number(QStringLiteral("SELECT COUNT(*) FROM 訂貨主檔")), 1);
  EXPECT_EQ(database.text(QStringLiteral("SELECT 客戶編號 FROM 訂貨主檔")), QStringLiteral("X2"));
  EXPECT_EQ(storedDate(2), stored);
}

const EarlyDateCase earlyDateCases[] = {
    {"date_and_time_before_christ", "'0044-03-15 12:00:00 BC'"},
    {"date_before_christ", "'0001-02-10 BC'"},
};

ON_EVERY_ENGINE_FOR_EACH(DatesBeforeYearOne, testing::ValuesIn(earlyDateCases));

}  // namespace
