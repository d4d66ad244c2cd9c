#pragma once

namespace controls {

// Makes the visible controls known by their class names (TDBGrid, TDBNavigator, TDBEdit, TLabel)
// to the window-definition reader. Calling it again changes nothing.
void RegisterControlClasses();

}  // namespace controls
