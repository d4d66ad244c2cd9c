#include "GridAccessibility.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QPair>
#include <QPointer>
#include <QWindow>

#include "DBGrid.h"
#include "forms/BusyDuringWaits.h"
#include "forms/ModalState.h"

namespace controls {

namespace {

// The row index of the title cells, which are the table's column headers.
constexpr int titleRow = -1;

// The action of a data row's cells, as tables on the desktop name it: a double-click on the row.
const QString& activateAction() {
  static const QString name = QStringLiteral("activate");
  return name;
}

QAccessibleInterface* tableOf(TDBGrid* grid) {
  return QAccessible::queryAccessibleInterface(grid);
}

// One cell of the grid: a title (row -1) or a data cell of a row on screen. A cell stands for its
// place on screen, so it shows whatever record scrolls into that place. A cell of a row that
// holds a record offers the row's action ("activate").
class GridCellAccessible : public QAccessibleInterface,
                           public QAccessibleTableCellInterface,
                           public QAccessibleActionInterface {
 public:
  GridCellAccessible(TDBGrid* grid, int row, int column)
      : grid_(grid), row_(row), column_(column) {}

  bool isValid() const override {
    return grid_ && column_ < grid_->ColumnCount() && row_ < grid_->RowsOnScreen();
  }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return grid_ ? grid_->window()->windowHandle() : nullptr; }
  QAccessibleInterface* parent() const override { return grid_ ? tableOf(grid_) : nullptr; }
  QAccessibleInterface* child(int index) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface* child) const override { return -1; }
  QAccessibleInterface* childAt(int x, int y) const override { return nullptr; }

  QString text(QAccessible::Text kind) const override {
    if (!isValid() || (kind != QAccessible::Name && kind != QAccessible::Value)) return {};
    if (row_ == titleRow) return grid_->Column(column_).title;
    return grid_->CellText(grid_->TopRow() + row_, column_);
  }
  void setText(QAccessible::Text kind, const QString& text) override {}

  QRect rect() const override {
    if (!isValid()) return {};
    const QRect local = row_ == titleRow ? grid_->TitleRect(column_)
                                         : grid_->DataCellRect(grid_->TopRow() + row_, column_);
    return {grid_->mapToGlobal(local.topLeft()), local.size()};
  }
  QAccessible::Role role() const override {
    return row_ == titleRow ? QAccessible::ColumnHeader : QAccessible::Cell;
  }
  QAccessible::State state() const override {
    QAccessible::State state;
    state.readOnly = true;
    if (row_ != titleRow) {
      state.selectable = true;
      state.selected = isSelected();
    }
    state.disabled = grid_ && forms::IsBlockedByModalWindow(grid_);
    return state;
  }
  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TableCellInterface) {
      return static_cast<QAccessibleTableCellInterface*>(this);
    }
    if (type == QAccessible::ActionInterface) return static_cast<QAccessibleActionInterface*>(this);
    return nullptr;
  }

  QStringList actionNames() const override {
    if (!holdsRecord()) return {};
    return {activateAction()};
  }
  // Carried out once the reader's request has been answered: the drill-down shows a modal window,
  // and the reader must not wait for it to close.
  void doAction(const QString& name) override {
    if (name != activateAction() || !holdsRecord() || forms::IsBlockedByModalWindow(grid_)) return;
    const int displayRow = grid_->TopRow() + row_;
    forms::RunAfterWaits(grid_.data(),
                         [grid = grid_.data(), displayRow] { grid->ActivateRow(displayRow); });
  }
  QStringList keyBindingsForAction(const QString& name) const override { return {}; }

  bool isSelected() const override {
    return isValid() && row_ != titleRow && grid_->TopRow() + row_ == grid_->HighlightedRow();
  }
  QList<QAccessibleInterface*> columnHeaderCells() const override;
  QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
  int columnIndex() const override { return column_; }
  int rowIndex() const override { return row_; }
  int columnExtent() const override { return 1; }
  int rowExtent() const override { return 1; }
  QAccessibleInterface* table() const override { return parent(); }

 private:
  bool holdsRecord() const {
    return isValid() && row_ != titleRow && row_ < grid_->RecordRowsOnScreen();
  }

  QPointer<TDBGrid> grid_;
  int row_;     // titleRow, or the place among the data rows on screen
  int column_;  // the place among the grid's columns
};

// The grid as a table. Its children are the title cells, then the data cells row by row.
class GridAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
 public:
  explicit GridAccessible(TDBGrid* grid) : QAccessibleWidget(grid, QAccessible::Table) {}
  ~GridAccessible() override { forgetCells(); }

  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Name) return grid()->Name();
    return QAccessibleWidget::text(kind);
  }
  // While a modal window is shown the grid takes no input, though it is drawn as before.
  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    if (forms::IsBlockedByModalWindow(grid())) state.disabled = true;
    return state;
  }
  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  int childCount() const override { return columnCount() * (rowCount() + 1); }
  QAccessibleInterface* child(int index) const override {
    const int columns = columnCount();
    if (index < 0 || columns == 0 || index >= childCount()) return nullptr;
    return cell(index / columns - 1, index % columns);
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    const auto* cellInterface = const_cast<QAccessibleInterface*>(child)->tableCellInterface();
    if (!cellInterface || child->parent() != this) return -1;
    return (cellInterface->rowIndex() + 1) * columnCount() + cellInterface->columnIndex();
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    for (int index = 0; index < childCount(); ++index) {
      QAccessibleInterface* candidate = child(index);
      if (candidate && candidate->rect().contains(x, y)) return candidate;
    }
    return nullptr;
  }

  QAccessibleInterface* caption() const override { return nullptr; }
  QAccessibleInterface* summary() const override { return nullptr; }
  QAccessibleInterface* cellAt(int row, int column) const override {
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) return nullptr;
    return cell(row, column);
  }
  int selectedCellCount() const override { return selectedRowCount() * columnCount(); }
  QList<QAccessibleInterface*> selectedCells() const override {
    QList<QAccessibleInterface*> cells;
    for (int row : selectedRows()) {
      for (int column = 0; column < columnCount(); ++column) cells.append(cell(row, column));
    }
    return cells;
  }
  QString columnDescription(int column) const override { return grid()->Column(column).title; }
  QString rowDescription(int row) const override { return {}; }
  int selectedColumnCount() const override { return 0; }
  int selectedRowCount() const override { return static_cast<int>(selectedRows().size()); }
  int columnCount() const override { return grid()->ColumnCount(); }
  // An empty or closed table shows one blank row, which also lets a reader reach the column
  // titles through the first row's cells.
  int rowCount() const override { return grid()->RowsOnScreen(); }
  QList<int> selectedColumns() const override { return {}; }
  QList<int> selectedRows() const override {
    const int row = grid()->HighlightedRow() - grid()->TopRow();
    if (grid()->HighlightedRow() < 0 || row >= rowCount()) return {};
    return {row};
  }
  bool isColumnSelected(int column) const override { return false; }
  bool isRowSelected(int row) const override { return selectedRows().contains(row); }
  // The selection is the current record; only the data set moves it.
  bool selectRow(int row) override { return false; }
  bool selectColumn(int column) override { return false; }
  bool unselectRow(int row) override { return false; }
  bool unselectColumn(int column) override { return false; }
  void modelChange(QAccessibleTableModelChangeEvent* event) override { forgetCells(); }

 private:
  TDBGrid* grid() const { return static_cast<TDBGrid*>(widget()); }

  QAccessibleInterface* cell(int row, int column) const {
    const QPair<int, int> place(row, column);
    if (const auto found = cells_.constFind(place); found != cells_.constEnd()) {
      if (QAccessibleInterface* known = QAccessible::accessibleInterface(found.value())) {
        return known;
      }
    }
    auto* created = new GridCellAccessible(grid(), row, column);
    cells_.insert(place, QAccessible::registerAccessibleInterface(created));
    return created;
  }

  void forgetCells() {
    for (QAccessible::Id id : std::as_const(cells_)) QAccessible::deleteAccessibleInterface(id);
    cells_.clear();
  }

  mutable QHash<QPair<int, int>, QAccessible::Id> cells_;  // registered cells by (row, column)
};

QList<QAccessibleInterface*> GridCellAccessible::columnHeaderCells() const {
  if (!grid_ || row_ == titleRow) return {};
  QAccessibleInterface* table = tableOf(grid_);
  QAccessibleInterface* title = table ? table->child(column_) : nullptr;
  if (!title) return {};
  return {title};
}

QAccessibleInterface* gridInterfaceFactory(const QString& className, QObject* object) {
  if (auto* grid = dynamic_cast<TDBGrid*>(object)) return new GridAccessible(grid);
  return nullptr;
}

}  // namespace

void InstallGridAccessibility() {
  static const bool installed = [] {
    QAccessible::installFactory(gridInterfaceFactory);
    return true;
  }();
  Q_UNUSED(installed);
}

}  // namespace controls
