/*
 * Implements what visible controls share: reading settings, placement in the parent, visibility
 * and font. Setters keep the wanted value in a field before applying it to the widget, so bounds_,
 * visible_ and font_ survive while alignment, a missing parent or ParentFont overrides them.
 * SetParentComponent attaches the widget and applies placement and visibility again. For an
 * aligned control an event filter on the parent reruns ApplyAlignment at each resize, and
 * changeEvent reruns applyFont when copied system colours may be out of date.
 */
#include "Control.h"

#include <QApplication>
#include <QEvent>

#include "ClientAreaHost.h"
#include "core/Exception.h"

namespace forms {

namespace {

TAlign alignFromIdentifier(const QString& name) {
  static const std::pair<const char*, TAlign> names[] = {
      {"alNone", TAlign::alNone}, {"alTop", TAlign::alTop},     {"alBottom", TAlign::alBottom},
      {"alLeft", TAlign::alLeft}, {"alRight", TAlign::alRight}, {"alClient", TAlign::alClient},
  };
  for (const auto& [text, align] : names) {
    if (name.compare(QLatin1String(text), Qt::CaseInsensitive) == 0) return align;
  }
  throw core::EConvertError(QStringLiteral("Unknown alignment %1").arg(name));
}

// Re-places its control whenever the control's parent widget changes size.
class AlignmentKeeper : public QObject {
 public:
  // The control is the keeper's QObject parent and so deletes it; control_ needs no ownership.
  explicit AlignmentKeeper(TControl* control) : QObject(control), control_(control) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == control_->parentWidget() && event->type() == QEvent::Resize) {
      control_->ApplyAlignment();
    }
    // False lets the parent go on to handle its own resize.
    return false;
  }

 private:
  TControl* control_;
};

}  // namespace

TControl::TControl(core::TComponent* owner) : QWidget(nullptr), core::TComponent(owner) {
  // Hidden until it has a parent: a widget without one would become a window of its own.
  QWidget::setVisible(false);
  // Matches the initial tabStop_ of false; a control class that wants focus calls
  // setDefaultTabStop.
  setFocusPolicy(Qt::NoFocus);
}

TControl::~TControl() = default;

const core::PropertyTable& TControl::Properties() {
  using core::PropertyValue;
  // Built once, on first use, on top of the base component's table. Each of the four bounds
  // settings replaces one number and passes the other three on, so they may come in any order:
  // Left 8 and then Top 16 turn (0, 0, 0, 0) into (8, 0, 0, 0) and then (8, 16, 0, 0).
  static const core::PropertyTable table = [] {
    core::PropertyTable properties(&core::TComponent::Properties());
    properties
        .value<TControl>("Left",
                         [](TControl& c, const PropertyValue& v) {
                           c.SetBounds(v.toInt(), c.bounds_.y(), c.bounds_.width(),
                                       c.bounds_.height());
                         })
        .value<TControl>("Top",
                         [](TControl& c, const PropertyValue& v) {
                           c.SetBounds(c.bounds_.x(), v.toInt(), c.bounds_.width(),
                                       c.bounds_.height());
                         })
        .value<TControl>("Width",
                         [](TControl& c, const PropertyValue& v) {
                           c.SetBounds(c.bounds_.x(), c.bounds_.y(), v.toInt(), c.bounds_.height());
                         })
        .value<TControl>("Height",
                         [](TControl& c, const PropertyValue& v) {
                           c.SetBounds(c.bounds_.x(), c.bounds_.y(), c.bounds_.width(), v.toInt());
                         })
        .value<TControl>("Align",
                         [](TControl& c, const PropertyValue& v) {
                           c.SetAlign(alignFromIdentifier(v.toIdentifier()));
                         })
        .value<TControl>("Anchors",
                         [](TControl& c, const PropertyValue& v) { c.anchors_ = v.toSet(); })
        .value<TControl>("TabOrder",
                         [](TControl& c, const PropertyValue& v) { c.SetTabOrder(v.toInt()); })
        .value<TControl>("TabStop",
                         [](TControl& c, const PropertyValue& v) { c.SetTabStop(v.toBool()); })
        .value<TControl>("Visible",
                         [](TControl& c, const PropertyValue& v) { c.SetVisible(v.toBool()); })
        .value<TControl>("ParentFont",
                         [](TControl& c, const PropertyValue& v) { c.SetParentFont(v.toBool()); });
    AddFontProperties<TControl>(
        properties, "Font", [](TControl& c) -> TFont& { return c.font_; },
        [](TControl& c) {
          // Cleared before applyFont, which would otherwise show the parent's font and ignore the
          // setting just stored.
          c.parentFont_ = false;
          c.applyFont();
        });
    return properties;
  }();
  return table;
}

void TControl::SetParentComponent(core::TComponent* parent) {
  QWidget* parentWidget = nullptr;
  if (auto* host = dynamic_cast<ClientAreaHost*>(parent)) {
    parentWidget = host->ClientArea();
  } else if (auto* control = dynamic_cast<TControl*>(parent)) {
    parentWidget = control;
  }
  // The filter must leave the old parent before setParent, after which parentWidget() names the
  // new one.
  if (this->parentWidget() && alignmentKeeper_) {
    this->parentWidget()->removeEventFilter(alignmentKeeper_);
  }
  setParent(parentWidget);
  if (parentWidget && alignmentKeeper_) parentWidget->installEventFilter(alignmentKeeper_);
  ApplyAlignment();
  // setParent hides a widget, so the wanted visibility has to be applied again; without a parent
  // the control stays hidden.
  QWidget::setVisible(visible_ && parentWidget);
}

void TControl::SetBounds(int left, int top, int width, int height) {
  // Negative sizes become 0. The bounds are stored for an aligned control too, as ApplyAlignment
  // takes its thickness from them.
  bounds_ = QRect(left, top, std::max(0, width), std::max(0, height));
  if (align_ == TAlign::alNone) {
    setGeometry(bounds_);
  } else {
    ApplyAlignment();
  }
}

void TControl::SetAlign(TAlign align) {
  align_ = align;
  // The keeper is created once and stays when the alignment returns to alNone; ApplyAlignment then
  // merely restores bounds_.
  if (align_ != TAlign::alNone && !alignmentKeeper_) {
    alignmentKeeper_ = new AlignmentKeeper(this);
    if (parentWidget()) parentWidget()->installEventFilter(alignmentKeeper_);
  }
  ApplyAlignment();
}

void TControl::ApplyAlignment() {
  const QWidget* parent = parentWidget();
  if (align_ == TAlign::alNone || !parent) {
    setGeometry(bounds_);
    return;
  }
  const int parentWidth = parent->width();
  const int parentHeight = parent->height();
  switch (align_) {
    case TAlign::alNone:
      break;
    case TAlign::alTop:
      setGeometry(0, 0, parentWidth, bounds_.height());
      break;
    case TAlign::alBottom:
      // In a parent of 400 by 300 a control 40 high is placed at (0, 260), 400 wide; its own left,
      // top and width play no part.
      setGeometry(0, parentHeight - bounds_.height(), parentWidth, bounds_.height());
      break;
    case TAlign::alLeft:
      setGeometry(0, 0, bounds_.width(), parentHeight);
      break;
    case TAlign::alRight:
      setGeometry(parentWidth - bounds_.width(), 0, bounds_.width(), parentHeight);
      break;
    case TAlign::alClient:
      setGeometry(0, 0, parentWidth, parentHeight);
      break;
  }
}

void TControl::SetTabStop(bool tabStop) {
  tabStop_ = tabStop;
  // StrongFocus accepts focus by Tab key and by mouse click, NoFocus by neither.
  setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::NoFocus);
}

void TControl::SetVisible(bool visible) {
  visible_ = visible;
  // Without a parent only the wish is recorded; SetParentComponent shows the control later.
  QWidget::setVisible(visible_ && parentWidget());
}

void TControl::SetParentFont(bool parentFont) {
  parentFont_ = parentFont;
  applyFont();
}

void TControl::SetFont(const TFont& font) {
  font_ = font;
  parentFont_ = false;
  applyFont();
}

// The font colour is the colour of the control's text, whatever its background: the window
// text on a window face, the text of an edit box on its base.
void TControl::applyFont() {
  // setPalette delivers a PaletteChange to changeEvent before it returns; without this flag that
  // would call applyFont again from within itself.
  applyingFont_ = true;
  if (parentFont_) {
    setFont(QFont());  // an empty font resolves nothing, so the parent's font shows through
    setPalette(QPalette());
    copiesSystemColors_ = false;
  } else {
    setFont(font_.ToQFont());
    // Taken from the parent rather than from the control's own palette, which may still hold the
    // copies made last time.
    const QPalette inherited =
        parentWidget() ? parentWidget()->palette() : QApplication::palette(this);
    QPalette palette;  // sets only the roles the font's colour changes
    copiesSystemColors_ = SetPaletteColor(palette, QPalette::WindowText, font_.Color, inherited);
    // Both roles must be set, hence |= and no short-circuit. clBtnText belongs to both, so nothing
    // is copied; clHighlight is copied into both and gives true; clRed is set in both but gives
    // false.
    copiesSystemColors_ |= SetPaletteColor(palette, QPalette::Text, font_.Color, inherited);
    setPalette(palette);
  }
  applyingFont_ = false;
}

void TControl::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  const bool paletteSourceChanged = event->type() == QEvent::PaletteChange ||
                                    event->type() == QEvent::ApplicationPaletteChange ||
                                    event->type() == QEvent::ParentChange;
  // A new parent counts as well, since the copies were resolved against the former parent's
  // palette. Roles left unset follow by inheritance and need no work here.
  if (paletteSourceChanged && copiesSystemColors_ && !applyingFont_) applyFont();
}

}  // namespace forms
