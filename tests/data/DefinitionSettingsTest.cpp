/*
 * Builds data components the way a window definition does, from class names and named settings,
 * and checks that they then work as a connected whole. A test makes each component, which puts it
 * in the loading state, gives it values and references through its property descriptors, and ends
 * loading before it uses the data sets. Values travel as PropertyValue records whose kind says
 * which member counts. The database is filled beforehand, so that opened data sets have known rows
 * to show.
 */
#include "OrderDataTest.h"
#include "core/ClassRegistry.h"
#include "data/RegisterDataClasses.h"

namespace {

using Kind = core::PropertyValue::Kind;

// Sets the kind and leaves the value members as they are by default. The helpers below build on
// it, and a test uses it directly for a collection with no items.
core::PropertyValue Setting(Kind kind) {
  core::PropertyValue value;
  value.kind = kind;
  return value;
}

core::PropertyValue Text(const QString& text) {
  core::PropertyValue value = Setting(Kind::String);
  value.text = text;
  return value;
}

// Uses the same text member as Text(); only the kind tells an identifier from a string.
core::PropertyValue Identifier(const QString& name) {
  core::PropertyValue value = Setting(Kind::Identifier);
  value.text = name;
  return value;
}

core::PropertyValue Boolean(bool flag) {
  core::PropertyValue value = Setting(Kind::Boolean);
  value.boolean = flag;
  return value;
}

core::PropertyValue Integer(int number) {
  core::PropertyValue value = Setting(Kind::Integer);
  value.integer = number;
  return value;
}

core::PropertyValue Lines(const QStringList& lines) {
  core::PropertyValue value = Setting(Kind::StringList);
  value.items = lines;
  return value;
}

// Builds components by class name and gives them settings by name, as a window definition does.
class DefinitionSettingsTest : public testing::Test {
 protected:
  DefinitionSettingsTest() {
    data::RegisterDataClasses();
    data::RegisterDataClasses();  // a second call changes nothing
    CreateOrderTables(database);
    // The order lines are inserted without column names, so these values must follow the column
    // order of the table that CreateOrderTables makes.
    database.exec(QStringLiteral(
        "INSERT INTO 訂貨主檔 (訂單號碼, 運費) VALUES (10248, 32.38);"
        "INSERT INTO 訂貨明細 VALUES (10248, 11, 14, 12, 0), (10248, 42, 9.8, 10, 0.15)"));
  }

  // The factory makes the component with the window as owner; the name follows, then loading
  // begins, and only then is the parent set, so a field joins its data set while loading. A parent
  // is given for fields only. The component stays in loading until finishLoading or a direct call
  // of Loaded.
  core::TComponent* make(const QString& className, const QString& name,
                         core::TComponent* parent = nullptr) {
    const core::ComponentFactory* factory = core::FindClass(className);
    EXPECT_NE(factory, nullptr) << className.toStdString();
    core::TComponent* component = (*factory)(&window);
    component->SetName(name);
    component->BeginLoading();
    if (parent) component->SetParentComponent(parent);
    made.push_back(component);
    return component;
  }
  // Looks the setting up by name and requires one that takes a value, not a reference. A failed
  // ASSERT leaves only this function, and the test goes on. Exceptions from setValue pass through,
  // which UnknownIdentifiersAreWrongValues relies on.
  void set(core::TComponent* component, const QString& setting, const core::PropertyValue& value) {
    const core::PropertyDescriptor* descriptor = component->properties().find(setting);
    ASSERT_NE(descriptor, nullptr) << setting.toStdString();
    ASSERT_EQ(descriptor->kind, core::PropertyDescriptor::Kind::Value) << setting.toStdString();
    descriptor->setValue(*component, value);
  }
  // The counterpart of set for settings that point to another component. The target is passed as
  // an object, so it has to be made first.
  void refer(core::TComponent* component, const QString& setting, core::TComponent* target) {
    const core::PropertyDescriptor* descriptor = component->properties().find(setting);
    ASSERT_NE(descriptor, nullptr) << setting.toStdString();
    ASSERT_EQ(descriptor->kind, core::PropertyDescriptor::Kind::Reference);
    descriptor->setReference(*component, target);
  }
  // Ends loading in the order of creation, so the connection made first is also finished first.
  void finishLoading() {
    for (core::TComponent* component : made) component->Loaded();
  }

  // Members are destroyed in reverse order, so the window goes before the database its components
  // may still be connected to.
  TestDatabase database;
  core::TComponent window{nullptr};
  // Does not own the components; it only remembers them for finishLoading.
  std::vector<core::TComponent*> made;
};

TEST_F(DefinitionSettingsTest, ComponentsMadeFromSettingsWorkTogether) {
  auto* connection = make(QStringLiteral("TADOConnection"), QStringLiteral("ADOConnection1"));
  set(connection, QStringLiteral("ConnectionString"), Text(database.connectionString()));
  set(connection, QStringLiteral("LoginPrompt"), Boolean(false));
  set(connection, QStringLiteral("Mode"), Identifier(QStringLiteral("cmShareDenyNone")));
  set(connection, QStringLiteral("Provider"), Text(QStringLiteral("Microsoft.Jet.OLEDB.4.0")));

  // Written in lower case on purpose: class names are found whatever their letter case.
  auto* table = make(QStringLiteral("tadotable"), QStringLiteral("ADOTable1"));
  refer(table, QStringLiteral("Connection"), connection);
  set(table, QStringLiteral("CursorType"), Identifier(QStringLiteral("ctStatic")));
  set(table, QStringLiteral("TableName"), Text(QStringLiteral("訂貨主檔")));
  auto* orderNumber =
      make(QStringLiteral("TAutoIncField"), QStringLiteral("ADOTable1DSDesigner"), table);
  set(orderNumber, QStringLiteral("FieldName"), Text(QStringLiteral("訂單號碼")));
  set(orderNumber, QStringLiteral("ReadOnly"), Boolean(true));
  auto* freight = make(QStringLiteral("TBCDField"), QStringLiteral("ADOTable1DSDesigner8"), table);
  set(freight, QStringLiteral("FieldName"), Text(QStringLiteral("運費")));
  set(freight, QStringLiteral("Precision"), Integer(19));
  auto* source = make(QStringLiteral("TDataSource"), QStringLiteral("DataSource1"));
  refer(source, QStringLiteral("DataSet"), table);
  set(source, QStringLiteral("AutoEdit"), Boolean(false));

  auto* query = make(QStringLiteral("TADOQuery"), QStringLiteral("ADOQuery1"));
  refer(query, QStringLiteral("Connection"), connection);
  set(query, QStringLiteral("Parameters"), Setting(Kind::Collection));
  set(query, QStringLiteral("SQL.Strings"), Lines({QStringLiteral("Select * From 訂貨明細")}));
  // Made before the quantity field, although the quantity's column comes first in the table;
  // fields find their columns by name, not by position.
  auto* discount =
      make(QStringLiteral("TFloatField"), QStringLiteral("ADOQuery1DSDesigner5"), query);
  set(discount, QStringLiteral("FieldName"), Text(QStringLiteral("折扣")));
  set(discount, QStringLiteral("Precision"), Integer(15));
  auto* quantity =
      make(QStringLiteral("TSmallintField"), QStringLiteral("ADOQuery1DSDesigner4"), query);
  set(quantity, QStringLiteral("FieldName"), Text(QStringLiteral("數量")));
  finishLoading();

  auto& orders = dynamic_cast<data::TADOTable&>(*table);
  orders.Open();
  EXPECT_EQ(dynamic_cast<data::TADOConnection&>(*connection).Mode(),
            data::TConnectMode::cmShareDenyNone);
  EXPECT_EQ(dynamic_cast<data::TDataSource&>(*source).DataSet(), &orders);
  // The table has more columns, but only the two fields made above count.
  EXPECT_EQ(orders.FieldCount(), 2);
  EXPECT_EQ(orders.FieldByName(QStringLiteral("訂單號碼"))->AsInteger(), 10248);
  EXPECT_FALSE(orders.FieldByName(QStringLiteral("訂單號碼"))->CanModify());
  EXPECT_EQ(orders.FieldByName(QStringLiteral("運費"))->DisplayText(), QStringLiteral("32.38"));
  // One more than the Precision of 19 set above.
  EXPECT_EQ(orders.FieldByName(QStringLiteral("運費"))->DisplayWidth(), 20);

  auto& lines = dynamic_cast<data::TADOQuery&>(*query);
  // Each line of the setting ends in a line break, even the last or only one.
  EXPECT_EQ(lines.CommandText(), QStringLiteral("Select * From 訂貨明細\r\n"));
  lines.Open();
  EXPECT_EQ(lines.RecordCount(), 2);
  lines.Last();
  // The second line stores 0.15, which in single precision is about 0.15000000596046448. With a
  // Precision of 15 digits it shows as 0.150000005960464, so a plain 0.15 is not to be expected
  // here.
  EXPECT_EQ(lines.FieldByName(QStringLiteral("折扣"))->DisplayText(),
            QStringLiteral("0.150000005960464"));
}

TEST_F(DefinitionSettingsTest, UnknownIdentifiersAreWrongValues) {
  auto* connection = make(QStringLiteral("TADOConnection"), QStringLiteral("ADOConnection1"));
  // The setting itself exists; it is the identifier that setValue cannot convert, so the error is
  // one of conversion.
  EXPECT_THROW(set(connection, QStringLiteral("Mode"), Identifier(QStringLiteral("cmNoSuchMode"))),
               core::EConvertError);
  auto* table = make(QStringLiteral("TADOTable"), QStringLiteral("ADOTable1"));
  EXPECT_THROW(set(table, QStringLiteral("CursorType"), Identifier(QStringLiteral("ctNone"))),
               core::EConvertError);
}

TEST_F(DefinitionSettingsTest, QueryTextReadWhileLoadingMakesItsParameters) {
  auto* connection = make(QStringLiteral("TADOConnection"), QStringLiteral("ADOConnection1"));
  set(connection, QStringLiteral("ConnectionString"), Text(database.connectionString()));
  // Ended ahead of finishLoading so that the connection can already open while the query is still
  // to be made and loaded.
  connection->Loaded();
  dynamic_cast<data::TADOConnection&>(*connection).Open();
  auto* query = make(QStringLiteral("TADOQuery"), QStringLiteral("ADOQuery1"));
  refer(query, QStringLiteral("Connection"), connection);
  set(query, QStringLiteral("ParamCheck"), Boolean(true));
  // ParamCheck is set before the text, so that reading the text looks for parameters. This happens
  // in the loading state with an open connection and must not throw.
  EXPECT_NO_THROW(set(query, QStringLiteral("SQL.Strings"),
                      Lines({QStringLiteral("Select * From 訂貨明細 Where 訂單號碼 = :Order")})));
  finishLoading();
  auto& lines = dynamic_cast<data::TADOQuery&>(*query);
  ASSERT_EQ(lines.Parameters().Count(), 1);
  // The colon marks the parameter in the text and is not part of its name.
  EXPECT_EQ(lines.Parameters().Items(0)->Name(), QStringLiteral("Order"));
}

}  // namespace
