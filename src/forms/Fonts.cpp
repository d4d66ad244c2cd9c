#include "Fonts.h"

#include <QSet>

#include "Colors.h"
#include "core/Exception.h"

namespace forms {

namespace {

// The sans-serif font with Traditional Chinese glyphs that the classic dialog fonts map to.
const QString kChineseSansSerif = QStringLiteral("Noto Sans CJK TC");

bool isClassicDialogFont(const QString& name) {
  static const QSet<QString> names = {"ms sans serif", "ms shell dlg", "ms shell dlg 2",
                                      "tahoma",        "arial",        "system",
                                      "新細明體",      "pmingliu"};
  return names.contains(name.toLower());
}

// A positive height is the cell height, which includes the internal leading (about a fifth).
int characterPixelHeight(int height) {
  return height < 0 ? -height : height * 4 / 5;
}

}  // namespace

QFont TFont::ToQFont() const {
  QFont font;
  if (isClassicDialogFont(Name)) {
    font.setFamilies({kChineseSansSerif, QStringLiteral("sans-serif")});
  } else {
    font.setFamilies({Name, kChineseSansSerif});
  }
  font.setPixelSize(std::max(1, characterPixelHeight(Height)));
  font.setBold(Style.contains(QStringLiteral("fsBold"), Qt::CaseInsensitive));
  font.setItalic(Style.contains(QStringLiteral("fsItalic"), Qt::CaseInsensitive));
  font.setUnderline(Style.contains(QStringLiteral("fsUnderline"), Qt::CaseInsensitive));
  font.setStrikeOut(Style.contains(QStringLiteral("fsStrikeOut"), Qt::CaseInsensitive));
  return font;
}

bool SetFontSetting(TFont& font, const QString& setting, const core::PropertyValue& value) {
  if (setting.compare(QLatin1String("Name"), Qt::CaseInsensitive) == 0) {
    font.Name = value.toString();
  } else if (setting.compare(QLatin1String("Height"), Qt::CaseInsensitive) == 0) {
    font.Height = value.toInt();
  } else if (setting.compare(QLatin1String("Charset"), Qt::CaseInsensitive) == 0) {
    // Text is Unicode throughout, so the character set only needs to be a valid name.
    font.Charset = value.kind == core::PropertyValue::Kind::Integer ? QString::number(value.toInt())
                                                                    : value.toIdentifier();
  } else if (setting.compare(QLatin1String("Color"), Qt::CaseInsensitive) == 0) {
    font.Color = ColorFromValue(value);
  } else if (setting.compare(QLatin1String("Style"), Qt::CaseInsensitive) == 0) {
    font.Style = value.toSet();
  } else {
    return false;
  }
  return true;
}

}  // namespace forms
