#pragma once

class QWidget;

namespace forms {

// Whether a modal window shown now blocks `widget`'s window: the window takes no input until the
// modal one closes, though it is drawn as before. The modal window itself, and windows it owns,
// are not blocked.
bool IsBlockedByModalWindow(const QWidget* widget);

// Tells assistive technology that the window `window` and every widget in it have become blocked
// or free again, so that a screen reader hears them as unavailable or available.
void NotifyBlockedStateChanged(QWidget* window);

// Makes windows known to assistive technology as blocked (not sensitive) while a modal window is
// shown, and a window shown modally as modal. Calling it again does nothing.
void InstallFormAccessibility();

}  // namespace forms
