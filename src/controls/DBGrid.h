#pragma once

#include <QFont>
#include <QRect>
#include <algorithm>

#include "GridAccessibilityNotices.h"
#include "GridColumns.h"
#include "GridDataLink.h"
#include "GridOptions.h"
#include "core/Events.h"
#include "forms/Control.h"

class QScrollBar;
class QTimer;

namespace data {
class TDataSet;
class TDataSource;
}  // namespace data

namespace controls {

class GridGeometry;
struct GridPaintState;

// A read-only grid over a data source: a title row, an indicator column and one row per record,
// the current record's row highlighted. It draws only the rows on screen, reading each cell's
// text from its field, so that a table of any size costs the same to show and to move through.
// Every move it makes goes through the data set; every move of the data set moves its highlight.
//
// Settings: DataSource, Options, ReadOnly, TitleFont.Name/Height/Charset/Color/Style, OnDblClick,
// and those of every control.
class TDBGrid : public forms::TControl {
 public:
  explicit TDBGrid(core::TComponent* owner);
  ~TDBGrid() override;

  static const core::PropertyTable& Properties();
  const core::PropertyTable& properties() const override { return Properties(); }

  data::TDataSource* DataSource() const { return link_.DataSource(); }
  void SetDataSource(data::TDataSource* dataSource);
  TDBGridOptions Options() const { return options_; }
  void SetOptions(TDBGridOptions options);
  // The grid never edits; the setting is kept for its definition.
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }
  const forms::TFont& TitleFont() const { return titleFont_; }
  void SetTitleFont(const forms::TFont& font);

  // Raised with the grid as sender by a left double-click anywhere among the cells.
  core::TNotifyEvent OnDblClick;

  // What a double-click on the data row `displayRow` does, for a screen reader's action on the
  // row: the row's record becomes current and OnDblClick is raised. A row that holds no record
  // does nothing. What fails goes to the default exception handler.
  void ActivateRow(int displayRow);

  // What the grid shows, for accessibility and for tests. Rows are the data set's display rows.
  int ColumnCount() const { return columns_.Count(); }
  const GridColumn& Column(int column) const { return columns_.At(column); }
  int TopRow() const { return topRow_; }
  // Data rows wholly on screen.
  int FullyVisibleRows() const;
  // Rows on screen that show a record, from TopRow(); 0 while closed or empty.
  int RecordRowsOnScreen() const;
  // Data rows drawn on screen, from TopRow(): those that show a record, or the one blank row of
  // an empty or closed table.
  int RowsOnScreen() const;
  // The display rows: the records, with the pending new one while inserting.
  int DisplayRowCount() const;
  // The rows a reader finds: every display row, or the one blank row of an empty or closed table.
  int RowCount() const { return std::max(1, DisplayRowCount()); }
  // `displayRow` is drawn on screen, wholly or in part.
  bool RowOnScreen(int displayRow) const;
  // The highlighted display row; -1 when no row is highlighted.
  int HighlightedRow() const;
  // Empty for the blank row of an empty table.
  QString CellText(int displayRow, int column) const;
  // The area of the cells, inside the frame and beside the scroll bars.
  QRect CellArea() const;
  QRect TitleRect(int column) const;
  // `displayRow` must be on screen.
  QRect DataCellRect(int displayRow, int column) const;
  QRect IndicatorRect(int displayRow) const;
  QScrollBar* VerticalScrollBar() const { return verticalScrollBar_; }
  QScrollBar* HorizontalScrollBar() const { return horizontalScrollBar_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  // Tab and Shift+Tab stay in the grid.
  bool focusNextPrevChild(bool next) override;
  void Notification(core::TComponent* gone) override;

 private:
  friend class GridDataLink;

  // A drag that began on the title row.
  struct TitleDrag {
    enum class Kind { None, Resize, Move };
    Kind kind = Kind::None;
    int column = -1;       // the column being resized or moved
    QPoint pressedAt;      // where the button went down
    bool started = false;  // a move: the pointer has gone far enough to count as a drag
  };

  // Notices from the data link.
  void columnsChanged();
  void rowsChanged();
  // While the data set's rows still arrive, takes them in now and then, so that the bar and the
  // rows shown grow as they come.
  void watchArrivingRows();
  void takeArrivingRows();
  void rowsArrived();
  // Rows on screen painted blank, their values still to come: they are looked in on again soon.
  void followBlankRows();

  data::TDataSet* activeDataSet() const;  // nullptr while closed
  int currentDisplayRow() const;
  GridGeometry geometry() const;
  GridPaintState paintState() const;
  void layOutScrollBars();
  void updateVerticalScrollBar();
  void updateHorizontalScrollBar();

  // Moves.
  void moveToRow(int displayRow);
  int bottomVisibleRow() const;
  void verticalScrollAction(int action);

  // Input.
  bool handleKey(const QKeyEvent& event);
  void pressAt(QPoint point, Qt::MouseButton button);
  void dragTitle(QPoint point);
  void dropTitle(QPoint point);
  void showResizeCursorAt(QPoint point);

  GridDataLink link_{*this};
  TDBGridOptions options_ = TDBGridOptions::Defaults();
  bool readOnly_ = false;
  forms::TFont titleFont_;
  QFont titleFontInUse_;  // titleFont_ as drawn; made again when the columns are
  GridColumns columns_;
  int topRow_ = 0;            // the display row shown first; keeps the current row on screen
  int horizontalOffset_ = 0;  // pixels the data columns are scrolled to the left
  int wheelRemainder_ = 0;    // wheel rotation (eighths of a degree) not yet turned into moves
  TitleDrag titleDrag_;
  QScrollBar* verticalScrollBar_;    // owned by the widget
  QScrollBar* horizontalScrollBar_;  // owned by the widget
  QTimer* arrivalTimer_;             // owned by the widget; runs while rows arrive
  bool blankRowsFollowed_ = false;   // a look at blank rows on screen is due
  GridAccessibilityNotices accessibilityNotices_{*this};
};

}  // namespace controls
