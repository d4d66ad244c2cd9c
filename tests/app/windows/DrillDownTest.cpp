// The drill-down from an order in the orders window to its lines in the order-details window.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QTest>

#include "ProgramWindowsTest.h"
#include "TestSupport.h"
#include "Unit1.h"
#include "Unit2.h"
#include "controls/DBGrid.h"
#include "controls/DBNavigator.h"
#include "data/ADOQuery.h"
#include "data/ADOTable.h"
#include "data/Field.h"
#include "data/Parameters.h"

namespace app_test {
namespace {

using DrillDownTest = ProgramWindowsTest;

int currentOrder() {
  return Form1->ADOTable1->FieldByName(QStringLiteral("訂單號碼"))->AsInteger();
}

int queriedOrder() {
  return Form2->ADOQuery1->Parameters().ParamByName(QStringLiteral("OrderNumber"))->Value().toInt();
}

TEST_F(DrillDownTest, QueryHoldsTheTwoLinesAndTheOrderNumberAsIntegerParameter) {
  ASSERT_TRUE(drillIntoRow(1));

  const data::TADOQuery& query = *Form2->ADOQuery1;
  const QString expectedText =
      QStringLiteral("Select * From 訂貨明細 Where \r\n訂單號碼=:OrderNumber\r\n");
  EXPECT_EQ(query.SQL().Text(), expectedText);
  EXPECT_EQ(query.CommandText(), expectedText);
  ASSERT_EQ(query.Parameters().Count(), 1);
  const data::TParameter& parameter = *query.Parameters().Items(0);
  EXPECT_EQ(parameter.Name(), QStringLiteral("OrderNumber"));
  EXPECT_EQ(parameter.DataType(), data::TFieldType::ftInteger);
  EXPECT_EQ(parameter.Direction(), data::TParameterDirection::pdInput);
  EXPECT_EQ(parameter.Value().typeId(), QMetaType::Int);
  EXPECT_EQ(parameter.Value().toInt(), NorthwindFolder::OrderWithOneLine);
  // The query stays open on that order's lines after the window has closed.
  EXPECT_TRUE(query.Active());
  EXPECT_EQ(boxCount(), 0) << boxTextsShown().join(QLatin1Char('\n')).toStdString();
}

// Where the double-click lands decides the order: its first press makes a data row current, and
// a double-click elsewhere among the cells drills into the order that was already current.
struct LandingCase {
  const char* name;
  int startRow;                                  // the row made current before the double-click
  std::function<QPoint(controls::TDBGrid&)> at;  // where the double-click lands
  int expectedOrder;
};

void PrintTo(const LandingCase& row, std::ostream* out) {
  *out << row.name;
}

class DrillDownLandingTest : public ProgramWindowsTest,
                             public testing::WithParamInterface<LandingCase> {};

TEST_P(DrillDownLandingTest, DrillsIntoTheOrderThatIsCurrentAfterTheFirstPress) {
  const LandingCase& landing = GetParam();
  Form1->ADOTable1->MoveBy(landing.startRow);

  ASSERT_TRUE(doubleClickGrid(landing.at(*Form1->DBGrid1)));

  EXPECT_EQ(currentOrder(), landing.expectedOrder);
  EXPECT_EQ(queriedOrder(), landing.expectedOrder);
}

INSTANTIATE_TEST_SUITE_P(
    Landings, DrillDownLandingTest,
    testing::Values(
        LandingCase{"another_data_row_becomes_current_first", 0,
                    [](controls::TDBGrid& grid) { return grid.DataCellRect(2, 3).center(); },
                    NorthwindFolder::OrderWithoutLines},
        LandingCase{"indicator_cell_of_a_row", 2,
                    [](controls::TDBGrid& grid) { return grid.IndicatorRect(1).center(); },
                    NorthwindFolder::OrderWithOneLine},
        LandingCase{"title_row_keeps_the_current_order", 1,
                    [](controls::TDBGrid& grid) { return grid.TitleRect(2).center(); },
                    NorthwindFolder::OrderWithOneLine},
        LandingCase{"below_the_last_row_keeps_the_current_order", 2,
                    [](controls::TDBGrid& grid) {
                      return QPoint(grid.DataCellRect(0, 1).center().x(),
                                    grid.CellArea().bottom() - 4);
                    },
                    NorthwindFolder::OrderWithoutLines}),
    CaseName());

TEST_F(DrillDownTest, OrdersWindowTakesNoInputWhileDetailsAreShown) {
  ASSERT_TRUE(drillIntoRow(0, [this] {
    EXPECT_EQ(QApplication::activeModalWidget(), Form2);
    // A double-click on another order, delivered as the window system delivers it, is blocked.
    QTest::mouseDClick(Form1->windowHandle(), Qt::LeftButton, {},
                       Form1->DBGrid1->mapTo(Form1, rowPoint(2)));
    QTest::keyClick(Form1->windowHandle(), Qt::Key_Down);
    EXPECT_EQ(currentOrder(), NorthwindFolder::OrderWithThreeLines);
    EXPECT_EQ(queriedOrder(), NorthwindFolder::OrderWithThreeLines);
    EXPECT_TRUE(Form2->IsModalShowing());
  }));
  // Once the details are closed the orders window takes input again.
  ASSERT_TRUE(drillIntoRow(2));
  EXPECT_EQ(queriedOrder(), NorthwindFolder::OrderWithoutLines);
}

using DrillDownWithoutDatabaseTest = ProgramWindowsWithoutDatabaseTest;

TEST_F(DrillDownWithoutDatabaseTest, DoubleClickOnTheNeverOpenedTableShowsNothing) {
  // The failed opening at start-up was reported once.
  ASSERT_EQ(boxCount(), 1);
  EXPECT_FALSE(Form1->ADOTable1->Active());

  EXPECT_FALSE(doubleClickGrid(Form1->DBGrid1->CellArea().center()));

  EXPECT_FALSE(Form2->isVisible());
  EXPECT_FALSE(Form2->ADOQuery1->Active());
  EXPECT_EQ(boxCount(), 1) << boxTextsShown().join(QLatin1Char('\n')).toStdString();
}

TEST_F(DrillDownTest, PendingNewOrderYieldsZeroAndStaysPending) {
  QTest::mouseClick(Form1->DBNavigator1->Button(controls::TNavigateBtn::nbInsert), Qt::LeftButton);
  ASSERT_EQ(Form1->ADOTable1->State(), data::TDataSetState::dsInsert);

  // On the title row the first press moves nothing, so the new order stays current.
  ASSERT_TRUE(doubleClickGrid(Form1->DBGrid1->TitleRect(1).center()));

  EXPECT_EQ(queriedOrder(), 0);
  EXPECT_EQ(Form1->ADOTable1->State(), data::TDataSetState::dsInsert);
  EXPECT_EQ(folder.scalar(QStringLiteral("SELECT count(*) FROM \"訂貨主檔\"")).toInt(), 3);
}

using DrillDownWithoutOrdersTest = ProgramWindowsWithoutOrdersTest;

TEST_F(DrillDownWithoutOrdersTest, EmptyOrdersTableDrillsIntoOrderZero) {
  QStringList texts;
  ASSERT_TRUE(doubleClickGrid(rowPoint(0), [&] { texts = boxTexts(); }));
  EXPECT_EQ(queriedOrder(), 0);
  EXPECT_EQ(texts, QStringList({"", "", "", "", ""}));
}

// A file whose third order has a number beyond 32 bits, and lines under the numbers that a
// clamped or wrapped reading of it would give.
class ProgramWindowsWithAWideOrderNumberTest : public ProgramWindowsTest {
 protected:
  void prepareFolder() override {
    folder.makeDatabase();
    folder.execute(QStringLiteral(
        "UPDATE \"訂貨主檔\" SET \"訂單號碼\" = 3000000000 WHERE \"訂單號碼\" = 3;"
        "INSERT INTO \"訂貨明細\" VALUES (2147483647, 1, 1, 1, 0), (-1294967296, 2, 1, 1, 0)"));
  }
};

TEST_F(ProgramWindowsWithAWideOrderNumberTest, DrillDownShowsTheRangeMessageInsteadOfOtherLines) {
  data::TField* orderNumber = Form1->ADOTable1->FieldByName(QStringLiteral("訂單號碼"));
  EXPECT_EQ(orderNumber->DisplayTextAt(2), QStringLiteral("3000000000"));

  EXPECT_FALSE(drillIntoRow(2));

  EXPECT_FALSE(Form2->ADOQuery1->Active());
  EXPECT_EQ(boxTextsShown(),
            QStringList({QStringLiteral("3000000000 is not a valid value for field '訂單號碼'. The "
                                        "allowed range is -2147483648 to 2147483647.")}));
}

}  // namespace
}  // namespace app_test
