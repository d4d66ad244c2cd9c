#pragma once

namespace controls {

// The first display row a grid shows so that `currentRow` is on screen, moving the window of
// `visibleRows` rows over the `rowCount` rows no further than needed, and never leaving room
// below the last row while earlier rows could fill it.
int TopRowShowing(int currentRow, int topRow, int rowCount, int visibleRows);

}  // namespace controls
