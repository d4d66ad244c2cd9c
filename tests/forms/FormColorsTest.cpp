/*
 * Loads a window with one control from a definition that names two colours, then changes the
 * application's palette twice and compares the colours both widgets show with what the case
 * expects. An expected colour is either looked up in the palette just set or given as a fixed
 * value. The palette is shared by the whole application, so the fixture remembers it before the
 * test and puts it back afterwards.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QPalette>
#include <memory>

#include "TestComponents.h"
#include "forms/Control.h"
#include "forms/Form.h"

namespace {

// A definition's colour as a window or control shows it: system colours follow the palette's
// role they mean, also when the palette changes; fixed colours stay.
struct ColorCase {
  const char* name;
  const char* formColor;           // the window's Color
  const char* controlColor;        // the control's Font.Color
  QPalette::ColorRole windowFrom;  // the palette role the window's face shows; NoRole: fixed
  QPalette::ColorRole textFrom;    // the role the control's text (Text) shows; NoRole: fixed
  // The fixed colours are read only where the matching role is NoRole; the other cases leave them
  // as invalid colours.
  QColor fixedWindow;
  QColor fixedText;
};

class FormColors : public testing::TestWithParam<ColorCase> {
 protected:
  void TearDown() override {
    QApplication::setPalette(previous_);
    // Delivers the events posted by the restored palette now, so that they do not reach the next
    // test.
    QCoreApplication::processEvents();
  }

  // Window and Button get the same colour, as do WindowText and Text, so a case can name either
  // role of a pair. Without a colour group, setColor changes the active, inactive and disabled
  // groups alike, so the result does not depend on which window is active.
  static QPalette scheme(QColor window, QColor base, QColor text, QColor highlight) {
    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::Button, window);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Highlight, highlight);
    return palette;
  }

  // Read when the fixture is constructed, before the test body sets a palette.
  QPalette previous_ = QApplication::palette();
};

TEST_P(FormColors, FollowThePaletteOrStayFixed) {
  const ColorCase& test = GetParam();
  TTestForm window(nullptr, "Test.dfm",
                   QStringLiteral("object Form1: TTestForm\n  Color = %1\n"
                                  "  object Part: TTestControl\n    Font.Color = %2\n  end\nend\n")
                       .arg(test.formColor, test.controlColor));
  // The control comes from the definition, so it can be found only after this call.
  window.LoadDefinition();
  auto* control = dynamic_cast<forms::TControl*>(window.FindComponent("Part"));
  ASSERT_NE(control, nullptr);

  // The window stays alive across both palettes, so the second round shows that colours follow a
  // change and are not just read at loading. Within each palette the face, base, text and
  // highlight colours all differ, so a colour taken from the wrong one of them fails.
  for (const QPalette& palette :
       {scheme(QColor(40, 40, 40), QColor(20, 20, 20), QColor(230, 230, 230), QColor(0, 90, 160)),
        scheme(Qt::black, QColor(10, 10, 10), Qt::white, QColor(26, 235, 255))}) {
    QApplication::setPalette(palette);
    QCoreApplication::processEvents();  // the change reaches the windows as posted events
    const QColor windowFace = window.palette().color(QPalette::Window);
    const QColor text = control->palette().color(QPalette::Text);
    EXPECT_EQ(windowFace, test.windowFrom == QPalette::NoRole ? test.fixedWindow
                                                              : palette.color(test.windowFrom));
    EXPECT_EQ(text,
              test.textFrom == QPalette::NoRole ? test.fixedText : palette.color(test.textFrom));
  }
}

// A numbered colour holds blue, green and red from high to low: $000080FF has blue 00, green 80
// and red FF, which is QColor(255, 128, 0).
INSTANTIATE_TEST_SUITE_P(
    Definitions, FormColors,
    testing::Values(ColorCase{"SystemFaceAndText",
                              "clBtnFace",
                              "clWindowText",
                              QPalette::Window,
                              QPalette::Text,
                              {},
                              {}},
                    ColorCase{"ButtonTextIsTheTextOfItsBackground",
                              "clBtnFace",
                              "clBtnText",
                              QPalette::Window,
                              QPalette::Text,
                              {},
                              {}},
                    ColorCase{"WindowColourAsAFaceIsTheBase",
                              "clWindow",
                              "clHighlight",
                              QPalette::Base,
                              QPalette::Highlight,
                              {},
                              {}},
                    ColorCase{"FixedColoursStay", "clYellow", "clNavy", QPalette::NoRole,
                              QPalette::NoRole, QColor(255, 255, 0), QColor(0, 0, 128)},
                    ColorCase{"NumberedColourIsBlueGreenRed", "$000080FF", "clRed",
                              QPalette::NoRole, QPalette::NoRole, QColor(255, 128, 0),
                              QColor(255, 0, 0)}),
    [](const testing::TestParamInfo<ColorCase>& info) { return info.param.name; });

}  // namespace
