#pragma once

#include <QMargins>
#include <optional>

class QWidget;

namespace forms {

// The frame that the window manager will put around the top-level `window`, learnt before the
// window is first shown: the window asks for it (_NET_REQUEST_FRAME_EXTENTS) and waits briefly
// for the answer (_NET_FRAME_EXTENTS). Creates the window's native window if it has none yet.
// Empty where no window manager answers such requests: on a display without one, on a window
// manager that does not offer it, or on a platform other than X11.
std::optional<QMargins> FrameExtentsBeforeShowing(QWidget& window);

}  // namespace forms
