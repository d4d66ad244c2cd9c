#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>
#include <functional>

#include "Colors.h"
#include "core/PropertyTable.h"

namespace forms {

// A font as a window definition describes it.
struct TFont {
  QString Name = QStringLiteral("MS Sans Serif");
  int Height = -11;  // negative: character height in pixels at 96 dpi; positive: cell height
  QString Charset = QStringLiteral("DEFAULT_CHARSET");
  TColor Color = TColor::System(QPalette::WindowText);  // clWindowText
  QStringList Style;  // members fsBold, fsItalic, fsUnderline, fsStrikeOut

  // The screen font that stands in for this one. The classic dialog fonts become a sans-serif
  // font that has Traditional Chinese, so that Chinese captions and values never show as boxes.
  QFont ToQFont() const;
};

// Adds the settings "<prefix>.Name", ".Height", ".Charset", ".Color" and ".Style" to a class's
// table (prefix "Font" or "TitleFont"). `font` selects the font of a component; `changed` runs
// after each setting so that the component can apply it.
template <typename Component>
void AddFontProperties(core::PropertyTable& table, const QString& prefix,
                       std::function<TFont&(Component&)> font,
                       std::function<void(Component&)> changed);

// Applies one font setting ("Name", "Height", ...) to `font`; throws EConvertError for a value of
// the wrong kind. Returns false for a name that is not a font setting.
bool SetFontSetting(TFont& font, const QString& setting, const core::PropertyValue& value);

template <typename Component>
void AddFontProperties(core::PropertyTable& table, const QString& prefix,
                       std::function<TFont&(Component&)> font,
                       std::function<void(Component&)> changed) {
  for (const char* setting : {"Name", "Height", "Charset", "Color", "Style"}) {
    const QString name = QString::fromLatin1(setting);
    table.value<Component>(
        prefix + QLatin1Char('.') + name,
        [font, changed, name](Component& component, const core::PropertyValue& value) {
          SetFontSetting(font(component), name, value);
          changed(component);
        });
  }
}

}  // namespace forms
