/*
 * Scrolls only as far as the current record requires: with 20 rows, 5 visible and top 0, record 7
 * gives top 3.
 */
#include "GridRowWindow.h"

#include <algorithm>

namespace controls {

int TopRowShowing(int currentRow, int topRow, int rowCount, int visibleRows) {
  visibleRows = std::max(1, visibleRows);
  int top = std::clamp(topRow, 0, std::max(0, rowCount - visibleRows));
  if (currentRow < 0) return top;
  if (currentRow < top) top = currentRow;
  if (currentRow >= top + visibleRows) top = currentRow - visibleRows + 1;
  return top;
}

}  // namespace controls
