// The settings a window definition may give a window.
#include <QScrollArea>
#include <QString>
#include <utility>

#include "Colors.h"
#include "Form.h"

namespace forms {

namespace {

// The match ignores letter case, so "poscreencenter" gives poScreenCenter. poDefault and
// poDefaultPosOnly both yield poDefault and cannot be told apart afterwards. A name outside the
// table throws EConvertError; no default is substituted.
TPosition positionFromIdentifier(const QString& name) {
  static const std::pair<const char*, TPosition> names[] = {
      {"poDesigned", TPosition::poDesigned},
      {"poDefault", TPosition::poDefault},
      {"poDefaultPosOnly", TPosition::poDefault},
      {"poScreenCenter", TPosition::poScreenCenter},
      {"poDesktopCenter", TPosition::poDesktopCenter},
      {"poMainFormCenter", TPosition::poMainFormCenter},
  };
  for (const auto& [text, position] : names) {
    if (name.compare(QLatin1String(text), Qt::CaseInsensitive) == 0) return position;
  }
  throw core::EConvertError(QStringLiteral("Unknown position %1").arg(name));
}

}  // namespace

// Ties each setting name to a small function that writes the value into the form it is handed.
// Left, Top, Position and Visible are only stored in fields, while Width, Height and AutoScroll
// act on the widget at once. OldCreateOrder, PixelsPerInch and TextHeight are converted and then
// dropped, so a definition may name them without changing the form.
const core::PropertyTable& TForm::Properties() {
  using core::PropertyValue;
  // Built on the first call and shared by every form, so the functions capture nothing and reach
  // the form only through their argument.
  static const core::PropertyTable table = [] {
    core::PropertyTable properties(&core::TComponent::Properties());
    properties
        .value<TForm>("Left", [](TForm& f, const PropertyValue& v) { f.designLeft_ = v.toInt(); })
        .value<TForm>("Top", [](TForm& f, const PropertyValue& v) { f.designTop_ = v.toInt(); })
        .value<TForm>("Width",
                      [](TForm& f, const PropertyValue& v) {
                        // The height passed on is the present one, so Width and Height may come in
                        // either order: Width 400 then Height 300 calls resize(400, current
                        // height), then resize(400, 300). outerWidth_ keeps the number as written.
                        f.outerWidth_ = v.toInt();
                        f.resize(f.outerWidth_, f.height());
                      })
        .value<TForm>("Height",
                      [](TForm& f, const PropertyValue& v) {
                        f.outerHeight_ = v.toInt();
                        f.resize(f.width(), f.outerHeight_);
                      })
        .value<TForm>("Caption",
                      [](TForm& f, const PropertyValue& v) { f.SetCaption(v.toString()); })
        .value<TForm>("Color",
                      [](TForm& f, const PropertyValue& v) { f.applyColor(ColorFromValue(v)); })
        .value<TForm>("Position",
                      [](TForm& f, const PropertyValue& v) {
                        // An unknown name throws before the assignment, so position_ then keeps
                        // its old value.
                        f.position_ = positionFromIdentifier(v.toIdentifier());
                      })
        .value<TForm>("AutoScroll",
                      [](TForm& f, const PropertyValue& v) {
                        // One switch governs both bars; false hides them even when the content is
                        // larger than the view.
                        const auto policy =
                            v.toBool() ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
                        f.scrollArea_->setHorizontalScrollBarPolicy(policy);
                        f.scrollArea_->setVerticalScrollBarPolicy(policy);
                      })
        .value<TForm>("Visible",
                      [](TForm& f, const PropertyValue& v) { f.initiallyVisible_ = v.toBool(); })
        // The creation handler always runs once loading is complete.
        .value<TForm>("OldCreateOrder", [](TForm&, const PropertyValue& v) { v.toBool(); })
        // Sizes are pixels at 96 dpi, which is what the toolkit's device-independent pixels are.
        .value<TForm>("PixelsPerInch", [](TForm&, const PropertyValue& v) { v.toInt(); })
        .value<TForm>("TextHeight", [](TForm&, const PropertyValue& v) { v.toInt(); })
        .event<TForm, core::TNotifyEvent>(
            "OnCreate",
            [](TForm& f, core::TNotifyEvent handler) { f.OnCreate = std::move(handler); })
        .event<TForm, core::TCloseEvent>(
            "OnClose", [](TForm& f, core::TCloseEvent handler) { f.OnClose = std::move(handler); });
    AddFontProperties<TForm>(
        properties, "Font", [](TForm& f) -> TFont& { return f.font_; },
        [](TForm& f) { f.applyFont(); });
    return properties;
  }();
  return table;
}

}  // namespace forms
