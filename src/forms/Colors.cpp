/*
 * Turns the colour values of window definitions into TColor objects and puts these into palettes.
 * ColorFromValue takes a number apart, or looks a name up among the system colours and then the
 * fixed ones. A system colour stays a palette role until In resolves it against a palette, which
 * is what lets SetPaletteColor leave a role to inheritance or report that it made a copy.
 */
#include "Colors.h"

#include <QHash>

#include "core/Exception.h"

namespace forms {

namespace {

// The system colours and the palette roles they mean.
const QHash<QString, TColor>& systemColors() {
  // Keys must be in lower case, here and in fixedColors: ColorFromValue lowers the name before
  // looking it up, so a key with a capital would never be found.
  static const QHash<QString, TColor> colors = {
      {"clbtnface", TColor::System(QPalette::Button)},
      {"clbtntext", TColor::System(QPalette::ButtonText)},
      {"clbtnshadow", TColor::System(QPalette::Dark)},
      {"clbtnhighlight", TColor::System(QPalette::Light)},
      {"cl3ddkshadow", TColor::System(QPalette::Shadow)},
      {"cl3dlight", TColor::System(QPalette::Midlight)},
      {"clwindow", TColor::System(QPalette::Base)},
      {"clwindowtext", TColor::System(QPalette::WindowText)},
      {"clhighlight", TColor::System(QPalette::Highlight)},
      {"clhighlighttext", TColor::System(QPalette::HighlightedText)},
      {"clgraytext", TColor::System(QPalette::Text, QPalette::Disabled)},
      {"clinfobk", TColor::System(QPalette::ToolTipBase)},
      {"clinfotext", TColor::System(QPalette::ToolTipText)},
      {"clhotlight", TColor::System(QPalette::Link)},
  };
  return colors;
}

const QHash<QString, QColor>& fixedColors() {
  static const QHash<QString, QColor> colors = {
      {"clblack", QColor(0, 0, 0)},       {"clwhite", QColor(255, 255, 255)},
      {"clmaroon", QColor(128, 0, 0)},    {"clgreen", QColor(0, 128, 0)},
      {"clolive", QColor(128, 128, 0)},   {"clnavy", QColor(0, 0, 128)},
      {"clpurple", QColor(128, 0, 128)},  {"clteal", QColor(0, 128, 128)},
      {"clgray", QColor(128, 128, 128)},  {"clsilver", QColor(192, 192, 192)},
      {"clred", QColor(255, 0, 0)},       {"cllime", QColor(0, 255, 0)},
      {"clyellow", QColor(255, 255, 0)},  {"clblue", QColor(0, 0, 255)},
      {"clfuchsia", QColor(255, 0, 255)}, {"claqua", QColor(0, 255, 255)},
  };
  return colors;
}

bool isFace(QPalette::ColorRole role) {
  return role == QPalette::Button || role == QPalette::Window;
}

bool isText(QPalette::ColorRole role) {
  return role == QPalette::WindowText || role == QPalette::ButtonText || role == QPalette::Text;
}

}  // namespace

TColor TColor::System(QPalette::ColorRole role, QPalette::ColorGroup group) {
  TColor color;
  color.role_ = role;
  color.group_ = group;
  return color;
}

TColor TColor::Fixed(const QColor& fixed) {
  TColor color;
  color.fixed_ = fixed;
  return color;
}

QColor TColor::In(const QPalette& palette) const {
  return role_ ? palette.color(group_, *role_) : fixed_;
}

// Button set as Window belongs, both being faces; Base set as Window does not and has to be
// copied. A colour of the disabled group, such as clGrayText, never belongs, since the role alone
// would show the active colour.
bool TColor::BelongsAs(QPalette::ColorRole target) const {
  if (!role_ || group_ != QPalette::Active) return false;
  return *role_ == target || (isFace(*role_) && isFace(target)) ||
         (isText(*role_) && isText(target));
}

TColor ColorFromValue(const core::PropertyValue& value) {
  if (value.kind == core::PropertyValue::Kind::Integer) {
    const qint64 blueGreenRed = value.integer;
    // Red is in the lowest byte: $000080FF gives red 255, green 128, blue 0. Bits above the third
    // byte are ignored.
    return TColor::Fixed(
        QColor(blueGreenRed & 0xFF, (blueGreenRed >> 8) & 0xFF, (blueGreenRed >> 16) & 0xFF));
  }
  const QString& name = value.toIdentifier();
  const QString key = name.toLower();
  if (auto found = systemColors().constFind(key); found != systemColors().constEnd()) {
    return found.value();
  }
  if (auto found = fixedColors().constFind(key); found != fixedColors().constEnd()) {
    return TColor::Fixed(found.value());
  }
  throw core::EConvertError(QStringLiteral("Unknown colour %1").arg(name));
}

bool SetPaletteColor(QPalette& palette, QPalette::ColorRole target, const TColor& color,
                     const QPalette& inherited) {
  if (color.BelongsAs(target)) return false;
  palette.setColor(target, color.In(inherited));
  // A fixed colour is the same in every palette, so its copy never has to be made again and false
  // is returned.
  return color.IsSystem();
}

}  // namespace forms
