#pragma once

#include <QColor>
#include <QPalette>
#include <optional>

#include "core/PropertyValue.h"

namespace forms {

// A colour as a window definition names it. A system colour (clBtnFace, clWindowText, ...)
// stands for one of the desktop's own colours, the palette role it means, and follows the palette
// as it changes (a dark or high-contrast scheme); any other is a fixed colour.
class TColor {
 public:
  static TColor System(QPalette::ColorRole role, QPalette::ColorGroup group = QPalette::Active);
  static TColor Fixed(const QColor& color);

  bool IsSystem() const { return role_.has_value(); }
  // The colour it is in `palette`.
  QColor In(const QPalette& palette) const;
  // Whether, set as `target`, the colour is what the palette already has there for what it
  // means: the definitions were made where button face and window face are one colour, and
  // window text and button text another, so a system face colour goes with either background
  // role of a window and a system text colour with every text role, always in the one that
  // belongs with the background drawn.
  bool BelongsAs(QPalette::ColorRole target) const;

  bool operator==(const TColor& other) const = default;

 private:
  std::optional<QPalette::ColorRole> role_;  // a system colour's role; none for a fixed colour
  QPalette::ColorGroup group_ = QPalette::Active;
  QColor fixed_;  // the fixed colour
};

// A colour as a window definition writes it: a system colour name (clBtnFace, clWindowText, ...),
// a fixed colour name (clBlack, clRed, ...) or a number $00BBGGRR. Throws EConvertError for any
// other value.
TColor ColorFromValue(const core::PropertyValue& value);

// Sets `target` in `palette` to `color`, unless it is a system colour that belongs there (see
// TColor::BelongsAs): then the role is left unset, so that it keeps following the inherited
// palette. Returns whether the palette now holds a copy of a system colour, which must be made
// again when the inherited palette changes.
bool SetPaletteColor(QPalette& palette, QPalette::ColorRole target, const TColor& color,
                     const QPalette& inherited);

}  // namespace forms
