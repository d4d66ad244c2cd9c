/*
 * Checks that the control classes can be built by name and configured by property name, without
 * the caller knowing the concrete type. The parameterized test looks a class up in the registry,
 * calls its factory with a window as owner and checks the type of the result. The settings tests
 * find a descriptor in the component's properties, apply a value or a reference through it, and
 * read the outcome back through the typed getters. Unknown set members and references to the wrong
 * class must raise EConvertError.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <functional>
#include <ostream>

#include "TestDatabase.h"
#include "TestDatabaseWindow.h"
#include "controls/DBEdit.h"
#include "controls/DBGrid.h"
#include "controls/DBNavigator.h"
#include "controls/Label.h"
#include "controls/RegisterControlClasses.h"
#include "core/ClassRegistry.h"
#include "core/Exception.h"
#include "data/ADOTable.h"
#include "data/DataSource.h"

namespace {

using core::PropertyValue;
using test_support::TestDatabase;
using test_support::TestDatabaseWindow;

// Pairs a registered name with a run-time type check, so that one test body can serve classes of
// different types.
struct ClassCase {
  const char* className;
  std::function<bool(core::TComponent*)> isOfClass;
};

// Test listings show a case by its name.
void PrintTo(const ClassCase& testCase, std::ostream* out) {
  *out << testCase.className;
}

class ControlClass : public testing::TestWithParam<ClassCase> {};

TEST_P(ControlClass, IsBuiltByItsNameWhateverTheLetterCase) {
  // Registering twice checks that a repeated call does no harm to the lookup that follows.
  controls::RegisterControlClasses();
  controls::RegisterControlClasses();
  TestDatabase database;
  TestDatabaseWindow window(database);
  // The registered spelling is lowered before the lookup, so "TDBGrid" is searched as "tdbgrid".
  const core::ComponentFactory* factory =
      core::FindClass(QString::fromLatin1(GetParam().className).toLower());
  ASSERT_NE(factory, nullptr);

  // The window becomes the owner and destroys the component with its other components, so the test
  // must not delete it.
  core::TComponent* component = (*factory)(&window);

  EXPECT_TRUE(GetParam().isOfClass(component));
  EXPECT_EQ(component->Owner(), &window);
}

template <typename Control>
bool isA(core::TComponent* component) {
  // A null component gives false as well, so a factory that returns nothing fails the type check.
  // A class derived from Control would pass.
  return dynamic_cast<Control*>(component) != nullptr;
}

INSTANTIATE_TEST_SUITE_P(Classes, ControlClass,
                         testing::Values(ClassCase{"TDBGrid", isA<controls::TDBGrid>},
                                         ClassCase{"TDBNavigator", isA<controls::TDBNavigator>},
                                         ClassCase{"TDBEdit", isA<controls::TDBEdit>},
                                         ClassCase{"TLabel", isA<controls::TLabel>}),
                         [](const testing::TestParamInfo<ClassCase>& info) {
                           // GoogleTest takes this as part of the test name, so class names here
                           // must be unique and hold only letters, digits or underscores.
                           return info.param.className;
                         });

// Members stay plain text here and become buttons only when the descriptor applies them. That is
// why a test can pass "nbSideways" and expect the setter to throw.
PropertyValue identifierSet(const QStringList& members) {
  PropertyValue value;
  value.kind = PropertyValue::Kind::Set;
  value.items = members;
  return value;
}

PropertyValue text(const QString& string) {
  PropertyValue value;
  value.kind = PropertyValue::Kind::String;
  value.text = string;
  return value;
}

PropertyValue boolean(bool flag) {
  PropertyValue value;
  value.kind = PropertyValue::Kind::Boolean;
  value.boolean = flag;
  return value;
}

// The settings as the window-definition reader gives them: by name, letter case ignored.
class ControlSettings : public testing::Test {
 protected:
  // A failed ASSERT returns from this helper only, not from the calling test, which goes on with
  // the setting not applied.
  void set(core::TComponent& component, const QString& name, const PropertyValue& value) {
    const core::PropertyDescriptor* descriptor = component.properties().find(name);
    ASSERT_NE(descriptor, nullptr) << name.toStdString();
    descriptor->setValue(component, value);
  }
  // References go through setReference, which receives a plain TComponent pointer. The compiler
  // therefore cannot reject a wrong class, and the descriptor has to do it at run time.
  void refer(core::TComponent& component, const QString& name, core::TComponent* target) {
    const core::PropertyDescriptor* descriptor = component.properties().find(name);
    ASSERT_NE(descriptor, nullptr) << name.toStdString();
    descriptor->setReference(component, target);
  }

  TestDatabase database;
  TestDatabaseWindow window{database};
};

TEST_F(ControlSettings, NavigatorTakesItsButtonsDataSourceAndConfirmation) {
  database.createOrdersTable(1);
  data::TADOTable& table = window.AddOrdersTable();
  data::TDataSource& source = window.AddDataSource(table);
  auto& navigator = window.AddControl<controls::TDBNavigator>(0, 0, 304, 25);

  set(navigator, "visiblebuttons", identifierSet({"nbFirst", "NBLAST", "nbPost"}));
  set(navigator, "ConfirmDelete", boolean(false));
  refer(navigator, "DataSource", &source);

  EXPECT_EQ(navigator.VisibleButtons(),
            (controls::TButtonSet{controls::TNavigateBtn::nbFirst, controls::TNavigateBtn::nbLast,
                                  controls::TNavigateBtn::nbPost}));
  EXPECT_FALSE(navigator.ConfirmDelete());
  EXPECT_EQ(navigator.DataSource(), &source);
  // The property itself exists, so the helper's assertion passes and the exception comes from
  // converting the unknown member.
  EXPECT_THROW(set(navigator, "VisibleButtons", identifierSet({"nbSideways"})),
               core::EConvertError);
}

TEST_F(ControlSettings, EditBoxAndLabelTakeTheirsAndRefuseAReferenceOfAnotherClass) {
  auto& box = window.AddControl<controls::TDBEdit>(16, 32, 134, 21);
  auto& label = window.AddControl<controls::TLabel>(16, 16, 48, 13);
  // A data source is a component but not a control, which makes it a wrong target for
  // FocusControl.
  data::TDataSource& notAControl = window.AddDataSource(window.AddOrdersTable());

  set(box, "DataField", text("數量"));
  set(label, "Caption", text("數量"));
  refer(label, "FocusControl", &box);

  EXPECT_EQ(box.DataField(), QStringLiteral("數量"));
  EXPECT_EQ(label.Caption(), QStringLiteral("數量"));
  EXPECT_EQ(label.FocusControl(), &box);
  EXPECT_THROW(refer(label, "FocusControl", &notAControl), core::EConvertError);
  // The opposite mistake: a control offered where a data source is required.
  EXPECT_THROW(refer(box, "DataSource", &label), core::EConvertError);
}

}  // namespace
