#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>

#include "TestDatabase.h"
#include "TestDatabaseWindow.h"
#include "controls/DBNavigator.h"
#include "data/ADOTable.h"
#include "data/DataSource.h"

namespace test_support {

// Orders in the orders table of a shown test window, open and browsed through a navigator bar of
// all ten buttons along the window's top.
class OrdersNavigatorTest : public testing::Test {
 protected:
  explicit OrdersNavigatorTest(int orderCount) {
    database.createOrdersTable(orderCount);
    navigator.SetDataSource(&source);
    table.Open();
    window.show();
  }

  QAbstractButton* button(controls::TNavigateBtn kind) const { return navigator.Button(kind); }

  TestDatabase database;
  TestDatabaseWindow window{database};
  data::TADOTable& table = window.AddOrdersTable();
  data::TDataSource& source = window.AddDataSource(table);
  controls::TDBNavigator& navigator = window.AddControl<controls::TDBNavigator>(0, 0, 688, 25);
};

}  // namespace test_support
