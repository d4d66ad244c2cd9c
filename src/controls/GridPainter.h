#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <functional>

#include "IndicatorPainter.h"

class QPainter;
class QPalette;

namespace controls {

class GridColumns;
class GridGeometry;

// What a grid shows at the moment it paints. Rows are the data set's display rows; only those on
// screen are asked for their text.
struct GridPaintState {
  int topRow = 0;           // the display row in the first data row on screen
  int rowCount = 0;         // display rows, or 1 for the blank row of a closed or empty grid
  bool blankRow = false;    // the one row holds no record: nothing to read
  int highlightedRow = -1;  // display row drawn highlighted; -1: none
  int markedRow = -1;       // display row whose indicator cell shows `mark`; -1: none
  IndicatorMark mark = IndicatorMark::None;
  QFont cellFont;
  QFont titleFont;
  QColor titleColor;  // invalid: the palette's button text
  std::function<QString(int displayRow, int column)> cellText;
};

void PaintGrid(QPainter& painter, const QPalette& palette, const GridGeometry& geometry,
               const GridColumns& columns, const GridPaintState& state);

}  // namespace controls
