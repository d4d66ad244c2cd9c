#pragma once

namespace controls {

// Makes every grid known to assistive technology as a table of the rows on screen (the blank row
// of an empty or closed table included): the column titles as header cells, each cell named by its
// display text, the current record's row selected. Calling it again does nothing.
void InstallGridAccessibility();

}  // namespace controls
