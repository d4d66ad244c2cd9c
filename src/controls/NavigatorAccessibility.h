#pragma once

namespace controls {

// Makes navigator bars and their buttons known to assistive technology as the toolkit does (a bar
// holding push buttons named after their actions, each pressed by its "Press" action), and as
// not sensitive while a modal window blocks their window, which leaves them drawn as before.
// Calling it again does nothing.
void InstallNavigatorAccessibility();

}  // namespace controls
