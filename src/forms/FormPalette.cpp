// The font and the colours, following the desktop's palette where the system colours stand.
#include <QApplication>

#include "Colors.h"
#include "Form.h"

namespace forms {

void TForm::applyFont() {
  setFont(font_.ToQFont());
  applyPalette();
}

void TForm::applyColor(const TColor& color) {
  color_ = color;
  applyPalette();
}

void TForm::applyPalette() {
  applyingPalette_ = true;
  const QPalette inherited = QApplication::palette(this);
  QPalette palette;  // sets only the roles the definition changes
  copiesSystemColors_ = SetPaletteColor(palette, QPalette::WindowText, font_.Color, inherited);
  copiesSystemColors_ |= SetPaletteColor(palette, QPalette::Window, color_, inherited);
  setPalette(palette);
  applyingPalette_ = false;
}

}  // namespace forms
