#include "Colors.h"

#include <QHash>

#include "core/Exception.h"

namespace forms {

namespace {

// The classic desktop scheme: the windows keep the look they were designed with, whatever the
// desktop theme.
const QHash<QString, QColor>& namedColors() {
  static const QHash<QString, QColor> colors = {
      {"clbtnface", QColor(240, 240, 240)},
      {"clwindow", QColor(255, 255, 255)},
      {"clwindowtext", QColor(0, 0, 0)},
      {"clhighlight", QColor(0, 120, 215)},
      {"clhighlighttext", QColor(255, 255, 255)},
      {"clgraytext", QColor(109, 109, 109)},
      {"clbtntext", QColor(0, 0, 0)},
      {"clbtnshadow", QColor(160, 160, 160)},
      {"clbtnhighlight", QColor(255, 255, 255)},
      {"clinfobk", QColor(255, 255, 225)},
      {"clblack", QColor(0, 0, 0)},
      {"clwhite", QColor(255, 255, 255)},
      {"clmaroon", QColor(128, 0, 0)},
      {"clgreen", QColor(0, 128, 0)},
      {"clolive", QColor(128, 128, 0)},
      {"clnavy", QColor(0, 0, 128)},
      {"clpurple", QColor(128, 0, 128)},
      {"clteal", QColor(0, 128, 128)},
      {"clgray", QColor(128, 128, 128)},
      {"clsilver", QColor(192, 192, 192)},
      {"clred", QColor(255, 0, 0)},
      {"cllime", QColor(0, 255, 0)},
      {"clyellow", QColor(255, 255, 0)},
      {"clblue", QColor(0, 0, 255)},
      {"clfuchsia", QColor(255, 0, 255)},
      {"claqua", QColor(0, 255, 255)},
  };
  return colors;
}

}  // namespace

QColor ColorFromValue(const core::PropertyValue& value) {
  if (value.kind == core::PropertyValue::Kind::Integer) {
    const qint64 blueGreenRed = value.integer;
    return QColor(blueGreenRed & 0xFF, (blueGreenRed >> 8) & 0xFF, (blueGreenRed >> 16) & 0xFF);
  }
  const QString& name = value.toIdentifier();
  auto found = namedColors().constFind(name.toLower());
  if (found == namedColors().constEnd()) {
    throw core::EConvertError(QStringLiteral("Unknown colour %1").arg(name));
  }
  return found.value();
}

}  // namespace forms
