// Dates show their year in four digits in every locale, so that dates a century apart read
// differently and a date given back as text keeps its century.

#include <QDate>

#include "OrderDataTest.h"
#include "TestHelpers.h"

namespace {

struct DateCenturyCase {
  const char* name;
  QLocale locale;
  QString stored;  // as the file holds it
  QString shown;
};

class DateCenturyTest : public EngineCaseOrderDataTest<DateCenturyCase> {};

TEST_P(DateCenturyTest, ShowsFourDigitsAndKeepsTheCenturyWhenGivenBack) {
  LocaleScope locale(testCase().locale);
  database.exec(
      QStringLiteral("INSERT INTO 訂貨主檔 (訂單號碼, 訂單日期, 要貨日期) VALUES (1, '%1', '%1')")
          .arg(testCase().stored));
  data::TADOTable& table = openOrders();
  EXPECT_EQ(components().orderDate->DisplayText(), testCase().shown);

  // The text shown, typed back into another date of the same row, stores the same date.
  table.Edit();
  data::TField* requiredDate = table.FieldByName(QStringLiteral("要貨日期"));
  requiredDate->SetValue(QDateTime(QDate(2000, 1, 1), QTime(0, 0)));
  requiredDate->SetText(components().orderDate->Text());
  table.Post();
  // SQLite may hold one date as text and the other as a number.
  const PerEngine sameDate{"SELECT julianday(要貨日期) = julianday(訂單日期) FROM 訂貨主檔",
                           "SELECT 要貨日期 = 訂單日期 FROM 訂貨主檔"};
  EXPECT_EQ(database.number(sameDate.on(database.engine())), 1)
      << database.text(QStringLiteral("SELECT 要貨日期 FROM 訂貨主檔")).toStdString();
}

const QLocale english(QLocale::English, QLocale::UnitedStates);
const QLocale german(QLocale::German, QLocale::Germany);

const DateCenturyCase dateCenturyCases[] = {
    {"english_1850", english, "1850-03-01", "3/1/1850"},
    {"english_1950", english, "1950-03-01", "3/1/1950"},
    {"english_2050", english, "2050-03-01", "3/1/2050"},
    {"english_with_a_time", english, "2050-03-01 14:05:00", "3/1/2050 2:05:00 PM"},
    {"german_1850", german, "1850-03-01", "01.03.1850"},
    {"german_2050", german, "2050-03-01", "01.03.2050"},
};

ON_EVERY_ENGINE_FOR_EACH(DateCenturyTest, testing::ValuesIn(dateCenturyCases));

TEST_F(OrderDataTest, YearTypedInTwoDigitsFallsWithinFiftyYearsOfToday) {
  LocaleScope locale(QLocale(QLocale::English, QLocale::UnitedStates));
  addOrders(1);
  data::TADOTable& table = openOrders();
  const int thisYear = QDate::currentDate().year();
  table.Edit();

  components().orderDate->SetText(
      QStringLiteral("3/1/%1").arg(thisYear % 100, 2, 10, QLatin1Char('0')));

  EXPECT_EQ(components().orderDate->Value().toDateTime().date(), QDate(thisYear, 3, 1));
}

}  // namespace
