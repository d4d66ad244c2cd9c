#pragma once

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPoint>
#include <QScrollBar>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QWindow>
#include <memory>

#include "TestDatabase.h"
#include "TestDatabaseWindow.h"
#include "controls/DBGrid.h"
#include "controls/GridOptions.h"
#include "data/ADOTable.h"
#include "data/DataSource.h"
#include "data/Field.h"

namespace grid_test {

// The orders window's grid as its definition stores it, over a table of `orderCount` orders
// numbered 1, 2, ..., beside another control that could take the focus.
struct GridWindow {
  explicit GridWindow(int orderCount, bool open = true) {
    database.createOrdersTable(orderCount);
    window = std::make_unique<test_support::TestDatabaseWindow>(database);
    table = &window->AddOrdersTable();
    source = &window->AddDataSource(*table);
    grid = &window->AddControl<controls::TDBGrid>(8, 32, 673, 417);
    grid->SetName(QStringLiteral("DBGrid1"));
    grid->SetOptions(controls::TDBGridOptions::FromNames(
        {"dgTitles", "dgIndicator", "dgColumnResize", "dgColLines", "dgRowLines", "dgTabs",
         "dgRowSelect", "dgAlwaysShowSelection", "dgConfirmDelete", "dgCancelOnExit"}));
    grid->SetReadOnly(true);
    grid->SetDataSource(source);
    grid->OnDblClick = [this](core::TObject* sender) {
      ++doubleClicks;
      doubleClickSender = sender;
      orderAtDoubleClick = currentOrder();
    };
    otherControl = new QLineEdit(window.get());
    otherControl->setGeometry(8, 455, 100, 20);
    if (open) table->Open();
    window->ShowActive();
    grid->setFocus();
  }

  // The order number of the current record; 0 without one.
  int currentOrder() const {
    return table->Active() ? table->FieldByName(QStringLiteral("訂單號碼"))->AsInteger() : 0;
  }

  // A point inside a data cell of a display row that is on screen.
  QPoint cellPoint(int displayRow, int column = 1) const {
    return grid->DataCellRect(displayRow, column).center();
  }

  // A double-click as the window system delivers it: press, release, and a second press that
  // arrives as the double-click, then its release.
  void doubleClick(QPoint gridPoint, Qt::MouseButton button = Qt::LeftButton) const {
    QWindow* handle = window->windowHandle();
    QTest::mouseDClick(handle, button, {}, grid->mapTo(window.get(), gridPoint));
  }

  test_support::TestDatabase database;
  std::unique_ptr<test_support::TestDatabaseWindow> window;
  data::TADOTable* table = nullptr;
  data::TDataSource* source = nullptr;
  controls::TDBGrid* grid = nullptr;
  QLineEdit* otherControl = nullptr;
  int doubleClicks = 0;
  core::TObject* doubleClickSender = nullptr;
  int orderAtDoubleClick = -1;  // the current order when OnDblClick was last raised
};

// One window for every case of a table: each case reads, or sets up its own start.
template <typename Case, int orderCount>
class SharedGridWindowTest : public testing::TestWithParam<Case> {
 protected:
  static void SetUpTestSuite() { window = new GridWindow(orderCount); }
  static void TearDownTestSuite() {
    delete window;
    window = nullptr;
  }
  static inline GridWindow* window = nullptr;
};

// Where a part of a vertical scroll bar lies, in the bar's own coordinates.
inline QRect scrollBarPart(const QScrollBar& bar, QStyle::SubControl part) {
  QStyleOptionSlider option;
  option.initFrom(&bar);
  option.subControls = QStyle::SC_All;
  option.orientation = bar.orientation();
  option.minimum = bar.minimum();
  option.maximum = bar.maximum();
  option.sliderPosition = bar.sliderPosition();
  option.sliderValue = bar.value();
  option.singleStep = bar.singleStep();
  option.pageStep = bar.pageStep();
  return bar.style()->subControlRect(QStyle::CC_ScrollBar, &option, part, &bar);
}

}  // namespace grid_test
