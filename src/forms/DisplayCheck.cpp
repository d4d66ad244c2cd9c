#include "DisplayCheck.h"

#include <xcb/xcb.h>

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace forms {

namespace {

bool canOpenX11Display() {
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  const bool opened = xcb_connection_has_error(connection) == 0;
  xcb_disconnect(connection);
  return opened;
}

// A Wayland client connects to the socket WAYLAND_DISPLAY names (an absolute path, or a name in
// XDG_RUNTIME_DIR), "wayland-0" when it is unset.
bool hasWaylandSocket() {
  const QString name = qEnvironmentVariable("WAYLAND_DISPLAY", QStringLiteral("wayland-0"));
  if (QDir::isAbsolutePath(name)) return QFileInfo::exists(name);
  const QString runtimeFolder = qEnvironmentVariable("XDG_RUNTIME_DIR");
  return !runtimeFolder.isEmpty() && QFileInfo::exists(runtimeFolder + QLatin1Char('/') + name);
}

// The platforms the toolkit would try, by plugin name, without their options.
QStringList platformsToTry() {
  const QString setting = qEnvironmentVariable("QT_QPA_PLATFORM");
  if (setting.isEmpty()) return {QStringLiteral("wayland"), QStringLiteral("xcb")};
  QStringList platforms;
  for (const QString& platform : setting.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
    platforms.append(platform.section(QLatin1Char(':'), 0, 0));
  }
  return platforms;
}

}  // namespace

std::optional<QString> MissingDisplay() {
  QString reason;  // why the last platform tried has no display
  for (const QString& platform : platformsToTry()) {
    if (platform == QLatin1String("xcb")) {
      const QString display = qEnvironmentVariable("DISPLAY");
      if (display.isEmpty()) {
        reason = QStringLiteral("DISPLAY is not set");
      } else if (canOpenX11Display()) {
        return std::nullopt;
      } else {
        reason = QStringLiteral("cannot open display \"%1\"").arg(display);
      }
    } else if (platform.startsWith(QLatin1String("wayland"))) {
      if (hasWaylandSocket()) return std::nullopt;
      const QString display = qEnvironmentVariable("WAYLAND_DISPLAY");
      reason = display.isEmpty() ? QStringLiteral("WAYLAND_DISPLAY is not set")
                                 : QStringLiteral("cannot open display \"%1\"").arg(display);
    } else {
      return std::nullopt;
    }
  }
  if (reason.isEmpty()) return std::nullopt;  // no platform named: the toolkit's own default
  return reason;
}

}  // namespace forms
