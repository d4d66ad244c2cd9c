/*
 * Checks the columns the grid builds from the fields of its table, and its look while the table is
 * open, empty or closed. The parameterized test compares one column per case, working out the
 * expected width from the fonts in use. The remaining tests build their own GridWindow because
 * they open, close or scroll it. A table never opened and one closed again must look alike, so
 * both go through expectClosedLook.
 */
#include <gtest/gtest.h>

#include <QFontMetrics>

#include "DBGridTest.h"

namespace {

using grid_test::GridWindow;

// What one column must look like once the table is open. The name becomes part of the test's name,
// so it has to be unique and made of letters and digits.
struct ColumnCase {
  const char* name;
  int column;
  const char* title;
  int displayWidth;  // characters
  Qt::Alignment alignment;
};

class GridColumnAfterOpen : public grid_test::SharedGridWindowTest<ColumnCase, 3> {};

TEST_P(GridColumnAfterOpen, HasTitleWidthAndAlignmentOfItsField) {
  const ColumnCase& expected = GetParam();
  const controls::TDBGrid& grid = *window->grid;
  ASSERT_EQ(grid.ColumnCount(), 14);
  const controls::GridColumn& column = grid.Column(expected.column);
  EXPECT_EQ(column.title, QString::fromUtf8(expected.title));
  EXPECT_EQ(column.alignment, expected.alignment);
  const QFontMetrics cellFont(grid.font());
  const QFontMetrics titleFont(grid.TitleFont().ToQFont());
  // Room for the values is counted in zeros of the cell font, while the title is measured in its
  // own font.
  const int valuesWidth = expected.displayWidth * cellFont.horizontalAdvance(QLatin1Char('0'));
  const int titleWidth = titleFont.horizontalAdvance(column.title);
  // The wider of the two wins, plus 4 pixels. With zeros 8 pixels wide, 5 characters need 40; a
  // title of 48 pixels then makes the column 52 wide.
  EXPECT_EQ(column.width, std::max(valuesWidth, titleWidth) + 4);
}

// Number fields stand to the right, text and dates to the left. Columns 4, 10 and 11 have no case.
INSTANTIATE_TEST_SUITE_P(
    OrdersTable, GridColumnAfterOpen,
    testing::Values(ColumnCase{"OrderNumber", 0, "訂單號碼", 10, Qt::AlignRight},
                    ColumnCase{"CustomerCode", 1, "客戶編號", 5, Qt::AlignLeft},
                    ColumnCase{"Employee", 2, "員工編號", 10, Qt::AlignRight},
                    ColumnCase{"OrderDate", 3, "訂單日期", 18, Qt::AlignLeft},
                    ColumnCase{"ShippedDate", 5, "送貨日期", 18, Qt::AlignLeft},
                    ColumnCase{"ShipVia", 6, "送貨方式", 10, Qt::AlignRight},
                    ColumnCase{"Freight", 7, "運費", 20, Qt::AlignRight},
                    ColumnCase{"ShipName", 8, "收貨人", 40, Qt::AlignLeft},
                    ColumnCase{"ShipAddress", 9, "送貨地址", 60, Qt::AlignLeft},
                    ColumnCase{"ShipPostalCode", 12, "送貨郵遞區號", 10, Qt::AlignLeft},
                    ColumnCase{"ShipCountry", 13, "送貨國家地區", 15, Qt::AlignLeft}),
    [](const testing::TestParamInfo<ColumnCase>& info) { return info.param.name; });

// The one untitled 64-pixel column above one blank row, nothing marked or highlighted.
void expectClosedLook(const controls::TDBGrid& grid) {
  // A failed assertion leaves only this helper, not the calling test, but it keeps Column(0) from
  // being read when the count is wrong.
  ASSERT_EQ(grid.ColumnCount(), 1);
  EXPECT_EQ(grid.Column(0).field, nullptr);
  EXPECT_TRUE(grid.Column(0).title.isEmpty());
  EXPECT_EQ(grid.Column(0).width, 64);
  EXPECT_EQ(grid.RecordRowsOnScreen(), 0);
  // Row numbers start at 0, so -1 stands for no highlighted row.
  EXPECT_EQ(grid.HighlightedRow(), -1);
  EXPECT_FALSE(grid.VerticalScrollBar()->isEnabled());
}

TEST(GridLook, ClosedTableShowsOneUntitledColumn) {
  GridWindow window(3, /*open=*/false);
  expectClosedLook(*window.grid);
}

TEST(GridLook, ClosingTheTableGoesBackToTheClosedLook) {
  GridWindow window(3);
  window.table->Close();
  expectClosedLook(*window.grid);
}

TEST(GridLook, OpeningAfterStartBuildsTheColumns) {
  GridWindow window(3, /*open=*/false);
  window.table->Open();
  EXPECT_EQ(window.grid->ColumnCount(), 14);
  EXPECT_EQ(window.grid->HighlightedRow(), 0);
}

TEST(GridLook, EmptyTableShowsTitlesAboveOneHighlightedBlankRow) {
  GridWindow window(0);
  EXPECT_EQ(window.grid->ColumnCount(), 14);
  EXPECT_EQ(window.grid->Column(0).title, QStringLiteral("訂單號碼"));
  EXPECT_EQ(window.grid->RecordRowsOnScreen(), 0);
  // The highlighted row is no record: the count of record rows stays 0 while row 0 is highlighted.
  EXPECT_EQ(window.grid->HighlightedRow(), 0);
}

TEST(GridLook, CellsShowTheFieldsDisplayTextOfTheirRow) {
  GridWindow window(3);
  EXPECT_EQ(window.grid->CellText(0, 0), QStringLiteral("1"));
  EXPECT_EQ(window.grid->CellText(2, 1), QStringLiteral("C0003"));
  // Row 1 is the second order, hence the 2 at the end of the name.
  EXPECT_EQ(window.grid->CellText(1, 8), QStringLiteral("王小明2"));
  EXPECT_EQ(window.grid->RecordRowsOnScreen(), 3);
}

TEST(GridLook, ColumnsWiderThanTheGridBringTheHorizontalScrollBar) {
  GridWindow window(3);
  ASSERT_FALSE(window.grid->HorizontalScrollBar()->isHidden());
  const QPoint before = window.grid->TitleRect(1).topLeft();
  // A scroll bar clamps its value to its range, so the columns must overflow the grid by at least
  // 100 pixels for the titles to move left by the full 100.
  window.grid->HorizontalScrollBar()->setValue(100);
  EXPECT_EQ(window.grid->TitleRect(1).topLeft(), before - QPoint(100, 0));
}

}  // namespace
