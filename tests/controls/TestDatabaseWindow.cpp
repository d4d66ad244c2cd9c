/*
 * Builds the window that the control tests run in, together with its data components. The
 * constructor prepares a connection to the test database, the Add methods create tables with
 * persistent fields and a data source linked to one of them, and the window owns them all. Nothing
 * is opened here, so a test can finish the wiring before it opens a table. Teardown happens in the
 * destructor, which destroys the components before the base classes go.
 */
#include "TestDatabaseWindow.h"

#include <QTest>
#include <stdexcept>

#include "data/ADOConnection.h"
#include "data/ADOTable.h"
#include "data/BCDField.h"
#include "data/DataSource.h"
#include "data/DateTimeField.h"
#include "data/FloatField.h"
#include "data/IntegerFields.h"
#include "data/WideStringField.h"

namespace test_support {

namespace {

// The field gets the data set's owner, here the window, and is destroyed with the window's
// components. Returning the concrete type lets callers chain settings that only that type has,
// such as SetSize or SetPrecision.
template <typename Field>
Field& addField(data::TDataSet& dataSet, const QString& fieldName) {
  auto* field = new Field(dataSet.Owner());
  field->SetFieldName(fieldName);
  // The name is set first, so the data set never receives a nameless field.
  field->SetDataSet(&dataSet);
  return *field;
}

void addText(data::TDataSet& dataSet, const QString& fieldName, int size) {
  addField<data::TWideStringField>(dataSet, fieldName).SetSize(size);
}

void addDecimal(data::TDataSet& dataSet, const QString& fieldName) {
  addField<data::TBCDField>(dataSet, fieldName).SetPrecision(19);
}

}  // namespace

// Bases are constructed before members, so the component part already exists when the connection
// is given this window as its owner.
TestDatabaseWindow::TestDatabaseWindow(const TestDatabase& database)
    : QWidget(nullptr), core::TComponent(nullptr), connection_(new data::TADOConnection(this)) {
  SetName(QStringLiteral("TestWindow"));
  resize(700, 480);
  connection_->SetName(QStringLiteral("ADOConnection1"));
  connection_->SetConnectionString(database.connectionString());
  connection_->SetLoginPrompt(false);
}

// Once the base destructors run, virtual calls such as ClientArea() no longer reach this class.
TestDatabaseWindow::~TestDatabaseWindow() {
  // Components first, while this is still a whole window.
  DestroyComponents();
}

// The window is its own client area. The cast is needed because a const method has to hand out a
// widget that callers can change.
QWidget* TestDatabaseWindow::ClientArea() const {
  return const_cast<TestDatabaseWindow*>(this);
}

data::TADOTable& TestDatabaseWindow::AddOrdersTable(const QString& tableName) {
  auto* table = new data::TADOTable(this);
  table->SetName(QStringLiteral("ADOTable1"));
  table->SetConnection(connection_);
  table->SetCursorType(data::TCursorType::ctStatic);
  table->SetTableName(tableName);
  // The order number is an auto-increment field, so its value comes from the database and is not
  // for editing.
  addField<data::TAutoIncField>(*table, QStringLiteral("訂單號碼")).SetReadOnly(true);
  addText(*table, QStringLiteral("客戶編號"), 5);
  addField<data::TIntegerField>(*table, QStringLiteral("員工編號"));
  addField<data::TDateTimeField>(*table, QStringLiteral("訂單日期"));
  addField<data::TDateTimeField>(*table, QStringLiteral("要貨日期"));
  addField<data::TDateTimeField>(*table, QStringLiteral("送貨日期"));
  addField<data::TIntegerField>(*table, QStringLiteral("送貨方式"));
  addDecimal(*table, QStringLiteral("運費"));
  addText(*table, QStringLiteral("收貨人"), 40);
  addText(*table, QStringLiteral("送貨地址"), 60);
  addText(*table, QStringLiteral("送貨城市"), 15);
  addText(*table, QStringLiteral("送貨行政區"), 15);
  addText(*table, QStringLiteral("送貨郵遞區號"), 10);
  addText(*table, QStringLiteral("送貨國家地區"), 15);
  return *table;
}

data::TADOTable& TestDatabaseWindow::AddOrderLinesTable() {
  auto* table = new data::TADOTable(this);
  table->SetName(QStringLiteral("ADOTable2"));
  table->SetConnection(connection_);
  table->SetTableName(QStringLiteral("訂貨明細"));
  // Here the order number is a plain integer field, since several lines can carry the number of
  // the same order.
  addField<data::TIntegerField>(*table, QStringLiteral("訂單號碼"));
  addField<data::TIntegerField>(*table, QStringLiteral("產品編號"));
  addDecimal(*table, QStringLiteral("單價"));
  addField<data::TSmallintField>(*table, QStringLiteral("數量"));
  addField<data::TFloatField>(*table, QStringLiteral("折扣")).SetPrecision(15);
  return *table;
}

data::TDataSource& TestDatabaseWindow::AddDataSource(data::TDataSet& dataSet) {
  auto* source = new data::TDataSource(this);
  source->SetName(QStringLiteral("DataSource1"));
  source->SetDataSet(&dataSet);
  source->SetAutoEdit(false);
  return *source;
}

void TestDatabaseWindow::ShowActive() {
  show();
  activateWindow();
  // Waiting processes events until the window is active or the wait times out. Throwing stops the
  // test at once, where focus checks would otherwise fail for an unrelated reason.
  if (!QTest::qWaitForWindowActive(this)) throw std::runtime_error("the window did not activate");
}

}  // namespace test_support
