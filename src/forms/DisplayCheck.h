#pragma once

#include <QString>
#include <optional>

namespace forms {

// Why the toolkit would find no display to open its windows on, which it answers by aborting the
// process: none when the platform it would use (QT_QPA_PLATFORM, or X11 and Wayland when unset)
// needs no display or has one. The reason reads "DISPLAY is not set" or "cannot open display
// \":5\"". Only the X11 and Wayland platforms are checked; any other (offscreen, vnc, ...) has
// no display to miss.
std::optional<QString> MissingDisplay();

}  // namespace forms
