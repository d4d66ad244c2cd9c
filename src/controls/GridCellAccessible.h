#pragma once

#include <QAccessible>
#include <QPointer>

namespace controls {

class TDBGrid;

// The display row of the title cells, which are the table's column headers.
constexpr int kGridTitleRow = -1;

// One cell of a grid as assistive technology sees it: a title (row kGridTitleRow) or the cell of
// a display row, which stands for that row's record wherever the grid is scrolled. A cell off
// screen still answers with its text. A cell of a row that holds a record offers the row's
// action ("activate"), a double-click on the row.
class GridCellAccessible : public QAccessibleInterface,
                           public QAccessibleTableCellInterface,
                           public QAccessibleActionInterface {
 public:
  GridCellAccessible(TDBGrid* grid, int row, int column)
      : grid_(grid), row_(row), column_(column) {}

  bool isValid() const override;
  QObject* object() const override { return nullptr; }
  QWindow* window() const override;
  QAccessibleInterface* parent() const override;
  QAccessibleInterface* child(int index) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface* child) const override { return -1; }
  QAccessibleInterface* childAt(int x, int y) const override { return nullptr; }
  QString text(QAccessible::Text kind) const override;
  void setText(QAccessible::Text kind, const QString& text) override {}
  QRect rect() const override;
  QAccessible::Role role() const override;
  QAccessible::State state() const override;
  void* interface_cast(QAccessible::InterfaceType type) override;

  QStringList actionNames() const override;
  void doAction(const QString& name) override;
  QStringList keyBindingsForAction(const QString& name) const override { return {}; }

  bool isSelected() const override;
  QList<QAccessibleInterface*> columnHeaderCells() const override;
  QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
  int columnIndex() const override { return column_; }
  int rowIndex() const override { return row_; }
  int columnExtent() const override { return 1; }
  int rowExtent() const override { return 1; }
  QAccessibleInterface* table() const override { return parent(); }

 private:
  bool isTitle() const { return row_ == kGridTitleRow; }
  bool holdsRecord() const;
  bool onScreen() const;

  QPointer<TDBGrid> grid_;
  int row_;     // kGridTitleRow, or the display row
  int column_;  // the place among the grid's columns
};

}  // namespace controls
