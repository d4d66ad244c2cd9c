// The settings a window definition gives a grid, by name.

#include "DBGrid.h"
#include "core/PropertyValue.h"
#include "data/DataSource.h"

namespace controls {

// The lambda runs once, on the first call, and every grid shares the table it returns. The table
// is made with TControl's own table as its base. The setters must go through self, since no single
// grid belongs to the table.
const core::PropertyTable& TDBGrid::Properties() {
  using core::PropertyValue;
  static const core::PropertyTable table = [] {
    core::PropertyTable grid(&forms::TControl::Properties());
    grid.reference<TDBGrid, data::TDataSource>(
        QStringLiteral("DataSource"),
        [](TDBGrid& self, data::TDataSource* source) { self.SetDataSource(source); });
    grid.value<TDBGrid>(QStringLiteral("Options"), [](TDBGrid& self, const PropertyValue& value) {
      self.SetOptions(TDBGridOptions::FromNames(value.toSet()));
    });
    grid.value<TDBGrid>(QStringLiteral("ReadOnly"), [](TDBGrid& self, const PropertyValue& value) {
      self.SetReadOnly(value.toBool());
    });
    // The title font's height is part of geometry(), so a change to it goes through
    // columnsChanged(), as a change of the cell font does in changeEvent().
    forms::AddFontProperties<TDBGrid>(
        grid, QStringLiteral("TitleFont"),
        [](TDBGrid& self) -> forms::TFont& { return self.titleFont_; },
        [](TDBGrid& self) { self.columnsChanged(); });
    grid.event<TDBGrid, core::TNotifyEvent>(
        QStringLiteral("OnDblClick"),
        [](TDBGrid& self, core::TNotifyEvent handler) { self.OnDblClick = std::move(handler); });
    return grid;
  }();
  return table;
}

}  // namespace controls
