#pragma once

namespace controls {

class TDBGrid;

// Makes every grid known to assistive technology as a table of all its display rows (or of the
// one blank row of an empty or closed table): the column titles as header cells, each cell named
// by its display text, whether on screen or not, the current record's row selected and its cell
// the focused child. Calling it again does nothing.
void InstallGridAccessibility();

// The index among the grid's accessible children of the cell at `column` of display row `row`
// (-1 for the titles): the titles come first, then the cells row by row.
int GridCellChildIndex(const TDBGrid& grid, int row, int column);

// The column whose cell of the current row is the focus. The grid selects whole rows and has no
// column of its own to move to, so it is the first, as in a table view that selects rows.
int GridFocusedColumn(const TDBGrid& grid);

}  // namespace controls
