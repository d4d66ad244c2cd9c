#pragma once

#include <QMargins>

namespace forms {

// Whether the windows' frames are not the X window manager's but drawn inside the program's own
// surfaces, as on Wayland: no frame can be learnt before a window shows, and the one the toolkit
// draws (a title bar of 30 pixels and more) is no desktop's.
bool FramesDrawnInsideWindows();

// The frame that a window whose frame is drawn inside it leaves out of its stored outer size: that
// of a usual X desktop (openbox's default theme: one pixel at the sides, a title bar of 20 pixels
// and a bottom edge of 5), so that its client area, which its controls are laid out in, is the
// same as there. Its outer size is then this client area and the frame drawn around it.
QMargins UsualDesktopFrame();

}  // namespace forms
