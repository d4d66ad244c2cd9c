#include "GridCellAccessible.h"

#include "DBGrid.h"
#include "GridAccessibility.h"
#include "forms/BusyDuringWaits.h"
#include "forms/ModalState.h"

namespace controls {

namespace {

// The action of a data row's cells, as tables on the desktop name it: a double-click on the row.
const QString& activateAction() {
  static const QString name = QStringLiteral("activate");
  return name;
}

}  // namespace

bool GridCellAccessible::isValid() const {
  return grid_ && column_ < grid_->ColumnCount() && row_ < grid_->RowCount();
}

QWindow* GridCellAccessible::window() const {
  return grid_ ? grid_->window()->windowHandle() : nullptr;
}

QAccessibleInterface* GridCellAccessible::parent() const {
  return grid_ ? QAccessible::queryAccessibleInterface(grid_.data()) : nullptr;
}

QString GridCellAccessible::text(QAccessible::Text kind) const {
  if (!isValid() || (kind != QAccessible::Name && kind != QAccessible::Value)) return {};
  if (isTitle()) return grid_->Column(column_).title;
  return grid_->CellText(row_, column_);
}

// A cell off screen has no place; a reader asks only for its text.
QRect GridCellAccessible::rect() const {
  if (!isValid() || !onScreen()) return {};
  const QRect local = isTitle() ? grid_->TitleRect(column_) : grid_->DataCellRect(row_, column_);
  return {grid_->mapToGlobal(local.topLeft()), local.size()};
}

QAccessible::Role GridCellAccessible::role() const {
  return isTitle() ? QAccessible::ColumnHeader : QAccessible::Cell;
}

QAccessible::State GridCellAccessible::state() const {
  QAccessible::State state;
  state.readOnly = true;
  if (!isValid()) return state;
  if (!isTitle()) {
    state.selectable = true;
    state.selected = isSelected();
    state.focusable = true;
    state.focused = grid_->hasFocus() && row_ == grid_->HighlightedRow() &&
                    column_ == GridFocusedColumn(*grid_);
  }
  state.offscreen = !onScreen();
  state.disabled = forms::IsBlockedByModalWindow(grid_);
  return state;
}

void* GridCellAccessible::interface_cast(QAccessible::InterfaceType type) {
  if (type == QAccessible::TableCellInterface) {
    return static_cast<QAccessibleTableCellInterface*>(this);
  }
  if (type == QAccessible::ActionInterface) return static_cast<QAccessibleActionInterface*>(this);
  return nullptr;
}

QStringList GridCellAccessible::actionNames() const {
  if (!holdsRecord()) return {};
  return {activateAction()};
}

// Carried out once the reader's request has been answered: the drill-down shows a modal window,
// and the reader must not wait for it to close.
void GridCellAccessible::doAction(const QString& name) {
  if (name != activateAction() || !holdsRecord() || forms::IsBlockedByModalWindow(grid_)) return;
  forms::RunAfterWaits(grid_.data(), [grid = grid_.data(), row = row_] { grid->ActivateRow(row); });
}

bool GridCellAccessible::isSelected() const {
  return isValid() && !isTitle() && row_ == grid_->HighlightedRow();
}

QList<QAccessibleInterface*> GridCellAccessible::columnHeaderCells() const {
  if (!isValid() || isTitle()) return {};
  QAccessibleInterface* table = parent();
  QAccessibleInterface* title =
      table ? table->child(GridCellChildIndex(*grid_, kGridTitleRow, column_)) : nullptr;
  if (!title) return {};
  return {title};
}

bool GridCellAccessible::holdsRecord() const {
  return isValid() && !isTitle() && row_ < grid_->DisplayRowCount();
}

// Wholly or partly inside the cells' area: rows scrolled away and columns scrolled to the side
// are not.
bool GridCellAccessible::onScreen() const {
  if (!isTitle() && !grid_->RowOnScreen(row_)) return false;
  const QRect local = isTitle() ? grid_->TitleRect(column_) : grid_->DataCellRect(row_, column_);
  return local.intersects(grid_->CellArea());
}

}  // namespace controls
