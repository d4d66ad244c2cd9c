#include "GridAccessibility.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QPair>
#include <algorithm>
#include <climits>

#include "DBGrid.h"
#include "GridCellAccessible.h"
#include "forms/ModalState.h"

namespace controls {

namespace {

// Cells a reader asked for are kept so that each keeps its identity on the bus; past this many,
// those off screen are let go (a reader walking a large table would otherwise keep them all).
constexpr int kKeptCellsLimit = 4096;

// The grid as a table of every display row. Its children are the title cells, then the data
// cells row by row.
class GridAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
 public:
  explicit GridAccessible(TDBGrid* grid) : QAccessibleWidget(grid, QAccessible::Table) {}
  ~GridAccessible() override {
    forgetCells([](QPair<int, int>) { return true; });
  }

  // The name the program gives the grid; without one, its component name.
  QString text(QAccessible::Text kind) const override {
    const QString text = QAccessibleWidget::text(kind);
    if (kind == QAccessible::Name && text.isEmpty()) return grid()->Name();
    return text;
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

  int childCount() const override {
    const qint64 count = qint64(columnCount()) * (rowCount() + 1);
    return static_cast<int>(std::min<qint64>(count, INT_MAX));
  }
  QAccessibleInterface* child(int index) const override {
    const int columns = columnCount();
    if (index < 0 || columns == 0 || index >= childCount()) return nullptr;
    return cell(index / columns - 1, index % columns);
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    const auto* cellInterface = const_cast<QAccessibleInterface*>(child)->tableCellInterface();
    if (!cellInterface || child->parent() != this) return -1;
    return GridCellChildIndex(*grid(), cellInterface->rowIndex(), cellInterface->columnIndex());
  }
  // Only the titles and the cells of the rows on screen can be under a point.
  QAccessibleInterface* childAt(int x, int y) const override {
    const QPoint point = grid()->mapFromGlobal(QPoint(x, y));
    for (int column = 0; column < columnCount(); ++column) {
      if (grid()->TitleRect(column).contains(point)) return cell(kGridTitleRow, column);
    }
    const int top = grid()->TopRow();
    for (int row = top; row < top + grid()->RowsOnScreen(); ++row) {
      for (int column = 0; column < columnCount(); ++column) {
        if (grid()->DataCellRect(row, column).contains(point)) return cell(row, column);
      }
    }
    return nullptr;
  }
  QAccessibleInterface* focusChild() const override {
    const int row = grid()->HighlightedRow();
    if (!grid()->hasFocus() || row < 0 || columnCount() == 0) return nullptr;
    return cell(row, GridFocusedColumn(*grid()));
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
  int rowCount() const override { return grid()->RowCount(); }
  QList<int> selectedColumns() const override { return {}; }
  QList<int> selectedRows() const override {
    const int row = grid()->HighlightedRow();
    if (row < 0 || row >= rowCount()) return {};
    return {row};
  }
  bool isColumnSelected(int column) const override { return false; }
  bool isRowSelected(int row) const override { return selectedRows().contains(row); }
  // The selection is the current record; only the data set moves it.
  bool selectRow(int row) override { return false; }
  bool selectColumn(int column) override { return false; }
  bool unselectRow(int row) override { return false; }
  bool unselectColumn(int column) override { return false; }
  // The grid tells of rows inserted only when they come after the others, which leaves every
  // cell where it was; any other change may put another record in any place.
  void modelChange(QAccessibleTableModelChangeEvent* event) override {
    if (event->modelChangeType() == QAccessibleTableModelChangeEvent::RowsInserted) return;
    forgetCells([](QPair<int, int>) { return true; });
  }

 private:
  TDBGrid* grid() const { return static_cast<TDBGrid*>(widget()); }

  QAccessibleInterface* cell(int row, int column) const {
    const QPair<int, int> place(row, column);
    if (const auto found = cells_.constFind(place); found != cells_.constEnd()) {
      if (QAccessibleInterface* known = QAccessible::accessibleInterface(found.value())) {
        return known;
      }
    }
    if (cells_.size() >= kKeptCellsLimit) forgetCellsOffScreen();
    auto* created = new GridCellAccessible(grid(), row, column);
    cells_.insert(place, QAccessible::registerAccessibleInterface(created));
    return created;
  }

  void forgetCellsOffScreen() const {
    const int current = grid()->HighlightedRow();
    forgetCells([this, current](QPair<int, int> place) {
      const int row = place.first;
      return row != kGridTitleRow && row != current && !grid()->RowOnScreen(row);
    });
  }

  template <typename Predicate>
  void forgetCells(Predicate forget) const {
    for (auto place = cells_.begin(); place != cells_.end();) {
      if (!forget(place.key())) {
        ++place;
        continue;
      }
      QAccessible::deleteAccessibleInterface(place.value());
      place = cells_.erase(place);
    }
  }

  mutable QHash<QPair<int, int>, QAccessible::Id> cells_;  // registered cells by (row, column)
};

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

int GridCellChildIndex(const TDBGrid& grid, int row, int column) {
  return (row + 1) * grid.ColumnCount() + column;
}

int GridFocusedColumn(const TDBGrid& grid) {
  return 0;
}

}  // namespace controls
