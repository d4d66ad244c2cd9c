#pragma once

#include <QString>
#include <QWidget>

#include "TestDatabase.h"
#include "core/Component.h"
#include "forms/ClientAreaHost.h"
#include "forms/Control.h"

namespace data {
class TADOConnection;
class TADOTable;
class TDataSet;
class TDataSource;
}  // namespace data

namespace test_support {

// A window built in code the way a window definition builds one: it owns its components, its
// controls sit in its client area, and its connection opens the test database. Add the data
// components first and the controls after them, so that the controls go first when the window is
// destroyed, as a real window's do.
class TestDatabaseWindow : public QWidget, public core::TComponent, public forms::ClientAreaHost {
 public:
  explicit TestDatabaseWindow(const TestDatabase& database);
  ~TestDatabaseWindow() override;

  QWidget* ClientArea() const override;
  data::TADOConnection& Connection() const { return *connection_; }

  // The orders table `訂貨主檔` (or a view of the same columns) with its fourteen persistent
  // fields, closed.
  data::TADOTable& AddOrdersTable(const QString& tableName = QStringLiteral("訂貨主檔"));
  // The order-details table `訂貨明細` with the five persistent fields of an order line, closed.
  data::TADOTable& AddOrderLinesTable();
  // A data source that lets no control start editing, as both windows' data sources do.
  data::TDataSource& AddDataSource(data::TDataSet& dataSet);

  // A control of this window at the given place.
  template <typename Control>
  Control& AddControl(int left, int top, int width, int height) {
    auto* control = new Control(this);
    control->SetParentComponent(this);
    control->SetBounds(left, top, width, height);
    return *control;
  }

  // Shows the window and waits until it is active, so that its controls can take the focus.
  void ShowActive();

 private:
  data::TADOConnection* connection_;  // owned as a component
};

}  // namespace test_support
