/*
 * Checks the grid's settings as they are reached by name through its property table, not through
 * its setters. Plain values go through the local helper set, while the data source and event
 * handler are given with setReference and setEvent on the descriptor. Results are read back from
 * the grid's accessors, its column count or a raised event.
 */
#include <gtest/gtest.h>

#include "DBGridTest.h"
#include "core/Exception.h"
#include "core/PropertyValue.h"

namespace {

using controls::TDBGridOption;
using core::PropertyValue;

using Kind = PropertyValue::Kind;

// Fills the kind, text and items; a caller that needs a boolean or an integer sets that member on
// the result.
PropertyValue valueOf(Kind kind, const QString& text = {}, const QStringList& items = {}) {
  PropertyValue value;
  value.kind = kind;
  value.text = text;
  value.items = items;
  return value;
}

PropertyValue setOf(const QStringList& members) {
  return valueOf(Kind::Set, {}, members);
}

void set(controls::TDBGrid& grid, const QString& name, const PropertyValue& value) {
  const core::PropertyDescriptor* setting = grid.properties().find(name);
  // A failed ASSERT leaves only this helper, so the calling test goes on with its next setting.
  // Exceptions from setValue pass through, which the unknown option test relies on.
  ASSERT_NE(setting, nullptr) << name.toStdString();
  setting->setValue(grid, value);
}

TEST(GridSettings, ANewGridHasTheDefaultOptionsAndIsATabStop) {
  controls::TDBGrid grid(nullptr);
  EXPECT_TRUE(grid.TabStop());
  EXPECT_TRUE(grid.Options().Contains(TDBGridOption::dgEditing));
  EXPECT_TRUE(grid.Options().Contains(TDBGridOption::dgTitles));
  EXPECT_FALSE(grid.Options().Contains(TDBGridOption::dgRowSelect));
  EXPECT_FALSE(grid.Options().Contains(TDBGridOption::dgAlwaysShowSelection));
}

TEST(GridSettings, TakesTheSettingsOfTheOrdersWindowByName) {
  controls::TDBGrid grid(nullptr);
  set(grid, QStringLiteral("Options"),
      setOf({"dgTitles", "dgIndicator", "dgColumnResize", "dgColLines", "dgRowLines", "dgTabs",
             "dgRowSelect", "dgAlwaysShowSelection", "dgConfirmDelete", "dgCancelOnExit"}));
  PropertyValue readOnly = valueOf(Kind::Boolean);
  readOnly.boolean = true;
  PropertyValue height = valueOf(Kind::Integer);
  height.integer = -11;
  set(grid, QStringLiteral("ReadOnly"), readOnly);
  set(grid, QStringLiteral("TitleFont.Charset"),
      valueOf(Kind::Identifier, QStringLiteral("DEFAULT_CHARSET")));
  set(grid, QStringLiteral("TitleFont.Color"),
      valueOf(Kind::Identifier, QStringLiteral("clWindowText")));
  set(grid, QStringLiteral("TitleFont.Height"), height);
  set(grid, QStringLiteral("TitleFont.Name"),
      valueOf(Kind::String, QStringLiteral("MS Sans Serif")));
  set(grid, QStringLiteral("TitleFont.Style"), setOf({}));
  EXPECT_TRUE(grid.ReadOnly());
  // A new grid starts with dgEditing and the list above omits it, so its absence shows that the
  // set replaces the old options instead of adding to them.
  EXPECT_FALSE(grid.Options().Contains(TDBGridOption::dgEditing));
  EXPECT_TRUE(grid.Options().Contains(TDBGridOption::dgRowSelect));
  EXPECT_EQ(grid.TitleFont().Height, -11);
  EXPECT_EQ(grid.TitleFont().Name, QStringLiteral("MS Sans Serif"));
}

TEST(GridSettings, TakesItsDataSourceAndHandlerByReference) {
  grid_test::GridWindow window(2, /*open=*/false);
  controls::TDBGrid& grid = *window.grid;
  grid.properties().find(QStringLiteral("DataSource"))->setReference(grid, nullptr);
  EXPECT_EQ(grid.DataSource(), nullptr);
  window.table->Open();
  // The table is open, but the grid is detached from it and keeps a single column.
  EXPECT_EQ(grid.ColumnCount(), 1);
  grid.properties().find(QStringLiteral("DataSource"))->setReference(grid, window.source);
  // Attaching to a table that is already open must build the columns at once, with no further
  // notice from the table.
  EXPECT_EQ(grid.ColumnCount(), 14);

  int raised = 0;
  const core::TNotifyEvent handler = [&](core::TObject*) { ++raised; };
  // Takes the place of the handler that GridWindow installed.
  grid.properties().find(QStringLiteral("OnDblClick"))->setEvent(grid, handler);
  window.doubleClick(grid.TitleRect(0).center());
  EXPECT_EQ(raised, 1);
}

TEST(GridSettings, AnUnknownOptionIsRefused) {
  controls::TDBGrid grid(nullptr);
  // One unknown name among valid ones is enough to refuse the set.
  EXPECT_THROW(set(grid, QStringLiteral("Options"), setOf({"dgTitles", "dgSomething"})),
               core::EConvertError);
}

TEST(GridSettings, ForgetsADataSourceThatIsDestroyed) {
  grid_test::GridWindow window(2);
  delete window.source;
  EXPECT_EQ(window.grid->DataSource(), nullptr);
  EXPECT_EQ(window.grid->ColumnCount(), 1);
  // These last two calls have no expectation: they pass if handling a key and painting do not
  // reach for the deleted source.
  QTest::keyClick(window.grid, Qt::Key_Down);
  window.grid->grab();
}

}  // namespace
