// The windows in the desktop's colours: under a dark and a white-on-black high-contrast palette,
// set before the windows are built or changed while they are shown, every background is the
// palette's and every text is drawn in the colour that belongs with its background.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPalette>

#include "ProgramWindowsTest.h"
#include "TestSupport.h"
#include "Unit1.h"
#include "Unit2.h"
#include "controls/DBEdit.h"
#include "controls/DBGrid.h"
#include "controls/Label.h"

namespace app_test {
namespace {

struct Scheme {
  QColor window, windowText, base, text, button, buttonText, highlight, highlightedText;
};

QPalette paletteOf(const Scheme& scheme) {
  QPalette palette(scheme.button, scheme.window);
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    palette.setColor(group, QPalette::Window, scheme.window);
    palette.setColor(group, QPalette::WindowText, scheme.windowText);
    palette.setColor(group, QPalette::Base, scheme.base);
    palette.setColor(group, QPalette::Text, scheme.text);
    palette.setColor(group, QPalette::Button, scheme.button);
    palette.setColor(group, QPalette::ButtonText, scheme.buttonText);
    palette.setColor(group, QPalette::Highlight, scheme.highlight);
    palette.setColor(group, QPalette::HighlightedText, scheme.highlightedText);
  }
  return palette;
}

const Scheme dark{{45, 45, 48}, {230, 230, 230}, {28, 28, 28},  {240, 240, 240},
                  {60, 60, 64}, {250, 250, 250}, {38, 79, 120}, {255, 255, 255}};
const Scheme highContrast{Qt::black, Qt::white, Qt::black,      Qt::white,
                          Qt::black, Qt::white, {26, 235, 255}, Qt::black};

struct ColorCase {
  const char* name;
  Scheme scheme;
  bool changedWhileShown;  // set after the windows are built, not before
};

int distance(QColor one, QColor other) {
  return std::abs(one.red() - other.red()) + std::abs(one.green() - other.green()) +
         std::abs(one.blue() - other.blue());
}

// Pixels of `area` drawn in a colour clearly nearer to `text` than to `background`: the text's.
int textPixels(const QImage& image, const QRect& area, QColor text, QColor background) {
  int count = 0;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      const QColor pixel = image.pixelColor(x, y);
      if (distance(pixel, text) * 2 < distance(pixel, background)) ++count;
    }
  }
  return count;
}

// Pixels of `area` that are neither `background` nor near `text`: text drawn in another colour.
int strayPixels(const QImage& image, const QRect& area, QColor text, QColor background) {
  int count = 0;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      const QColor pixel = image.pixelColor(x, y);
      // Anti-aliased edges lie between the two colours.
      const int between = distance(pixel, text) + distance(pixel, background);
      if (between > distance(text, background) + 24) ++count;
    }
  }
  return count;
}

class DesktopColorsTest : public ProgramWindowsTest, public testing::WithParamInterface<ColorCase> {
 protected:
  void SetUp() override {
    previousPalette_ = QApplication::palette();
    if (!GetParam().changedWhileShown) QApplication::setPalette(paletteOf(GetParam().scheme));
    ProgramWindowsTest::SetUp();
    if (GetParam().changedWhileShown) {
      QApplication::setPalette(paletteOf(GetParam().scheme));
      QCoreApplication::processEvents();  // the change reaches the windows as posted events
    }
  }
  void TearDown() override {
    ProgramWindowsTest::TearDown();
    QApplication::setPalette(previousPalette_);
    QCoreApplication::processEvents();
  }

  // Checks that `area` of `image` (in window coordinates) shows its text in `text` on
  // `background`.
  static void expectText(const QImage& image, const QRect& area, QColor text, QColor background,
                         const QString& what) {
    SCOPED_TRACE(what.toStdString());
    const QRect inside = area.adjusted(1, 1, -1, -1).intersected(image.rect());
    ASSERT_FALSE(inside.isEmpty());
    EXPECT_GT(textPixels(image, inside, text, background), 4) << "no text to see";
    EXPECT_LT(strayPixels(image, inside, text, background), 3);
  }

 private:
  QPalette previousPalette_;
};

TEST_P(DesktopColorsTest, TheOrdersWindowAndItsGridDrawEveryTextOnItsOwnBackground) {
  const Scheme& scheme = GetParam().scheme;
  controls::TDBGrid& grid = *Form1->DBGrid1;
  const QImage image = Form1->grab().toImage();
  const QPoint gridOrigin = grid.mapTo(Form1, QPoint(0, 0));
  const auto inWindow = [&](QRect area) { return area.translated(gridOrigin); };

  // The window's face beside the grid.
  EXPECT_EQ(image.pixelColor(gridOrigin + QPoint(-3, grid.height() / 2)), scheme.window);
  int titlesSeen = 0;
  int cellsSeen = 0;
  for (int column = 0; column < grid.ColumnCount(); ++column) {
    // Only columns wholly on screen: a right-aligned value may lie beyond the visible part.
    if (!grid.CellArea().contains(grid.TitleRect(column))) continue;
    const QRect title = inWindow(grid.TitleRect(column));
    expectText(image, title, scheme.buttonText, scheme.button,
               QStringLiteral("title of column %1").arg(column));
    ++titlesSeen;
    for (int row = grid.TopRow(); row < grid.TopRow() + grid.RecordRowsOnScreen(); ++row) {
      if (grid.CellText(row, column).isEmpty()) continue;
      const bool highlighted = row == grid.HighlightedRow();
      expectText(image, inWindow(grid.DataCellRect(row, column)),
                 highlighted ? scheme.highlightedText : scheme.text,
                 highlighted ? scheme.highlight : scheme.base,
                 QStringLiteral("cell %1, %2").arg(row).arg(column));
      ++cellsSeen;
    }
  }
  EXPECT_GE(titlesSeen, 5);
  EXPECT_GE(cellsSeen, 10);
}

TEST_P(DesktopColorsTest, TheOrderDetailsWindowDrawsLabelsOnItsFaceAndValuesInTheirBoxes) {
  const Scheme& scheme = GetParam().scheme;
  ASSERT_TRUE(drillIntoRow(0, [&] {
    const QImage image = Form2->grab().toImage();
    const auto inWindow = [&](QWidget* widget) {
      return QRect(widget->mapTo(Form2, QPoint(0, 0)), widget->size());
    };
    for (controls::TLabel* label :
         {Form2->Label1, Form2->Label2, Form2->Label3, Form2->Label4, Form2->Label5}) {
      // The window's face shows through the label.
      EXPECT_EQ(image.pixelColor(inWindow(label).topLeft()), scheme.window)
          << label->Name().toStdString();
      expectText(image, inWindow(label), scheme.windowText, scheme.window, label->Caption());
    }
    for (controls::TDBEdit* edit :
         {Form2->DBEdit1, Form2->DBEdit2, Form2->DBEdit3, Form2->DBEdit4, Form2->DBEdit5}) {
      QLineEdit* textBox = edit->TextBox();
      ASSERT_FALSE(textBox->text().isEmpty());
      // Inside the box's frame.
      expectText(image, inWindow(textBox).adjusted(3, 3, -3, -3), scheme.text, scheme.base,
                 edit->Name());
    }
  }));
}

INSTANTIATE_TEST_SUITE_P(Palettes, DesktopColorsTest,
                         testing::Values(ColorCase{"DarkAtStartUp", dark, false},
                                         ColorCase{"HighContrastAtStartUp", highContrast, false},
                                         ColorCase{"DarkChangedWhileShown", dark, true},
                                         ColorCase{"HighContrastChangedWhileShown", highContrast,
                                                   true}),
                         CaseName());

}  // namespace
}  // namespace app_test
