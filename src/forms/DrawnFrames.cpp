/*
 * Recognises Wayland by the start of the Qt platform name, so variants such as wayland-egl match,
 * and supplies fixed frame margins.
 */
#include "DrawnFrames.h"

#include <QGuiApplication>

namespace forms {

bool FramesDrawnInsideWindows() {
  return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

QMargins UsualDesktopFrame() {
  return {1, 20, 1, 5};
}

}  // namespace forms
