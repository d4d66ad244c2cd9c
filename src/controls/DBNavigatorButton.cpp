#include "DBNavigatorButton.h"

#include <QMouseEvent>
#include <QStyleOptionButton>
#include <QStylePainter>

#include "DBNavigatorGlyphs.h"

namespace controls {

namespace {

constexpr int kGlyphSize = 10;   // pixels of the action's picture
constexpr int kGlyphMargin = 3;  // at least this much room between the picture and the frame

}  // namespace

NavigatorButton::NavigatorButton(TNavigateBtn kind, QWidget* parent)
    : QAbstractButton(parent), kind_(kind) {
  setFocusPolicy(Qt::NoFocus);
  setAccessibleName(NavigateButtonName(kind));
  repeatTimer_.setTimerType(Qt::PreciseTimer);
  connect(this, &QAbstractButton::clicked, this, [this] { act(); });
  connect(this, &QAbstractButton::pressed, this, [this] {
    if (repeats_) repeatTimer_.start(kRepeatDelayMilliseconds);
  });
  connect(this, &QAbstractButton::released, this, [this] { repeatTimer_.stop(); });
  connect(&repeatTimer_, &QTimer::timeout, this, [this] { repeat(); });
}

void NavigatorButton::act() {
  if (action_) action_();
}

void NavigatorButton::repeat() {
  // Stopped while the action runs: an error box it opens runs its own event loop, where the next
  // tick would act, and open a box, again. The button stays down under the box, so that would
  // never end.
  repeatTimer_.stop();
  if (!isDown()) return;
  if (action_ && !action_()) {
    abandonPress();
    return;
  }
  if (isDown()) repeatTimer_.start(kRepeatIntervalMilliseconds);
}

void NavigatorButton::abandonPress() {
  repeatTimer_.stop();
  pressAbandoned_ = true;
  setDown(false);
}

void NavigatorButton::mousePressEvent(QMouseEvent* event) {
  pressAbandoned_ = false;
  QAbstractButton::mousePressEvent(event);
}

void NavigatorButton::mouseMoveEvent(QMouseEvent* event) {
  // After a failure, coming back over the button must not press it again.
  if (pressAbandoned_) return;
  QAbstractButton::mouseMoveEvent(event);
}

void NavigatorButton::mouseReleaseEvent(QMouseEvent* event) {
  pressAbandoned_ = false;
  QAbstractButton::mouseReleaseEvent(event);
}

void NavigatorButton::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionButton option;
  option.initFrom(this);
  option.state |= isDown() ? QStyle::State_Sunken : QStyle::State_Raised;
  painter.drawControl(QStyle::CE_PushButtonBevel, option);

  const int side = std::min(kGlyphSize, std::min(width(), height()) - 2 * kGlyphMargin);
  QRectF area((width() - side) / 2.0, (height() - side) / 2.0, side, side);
  if (isDown()) area.translate(1, 1);
  if (isEnabled()) {
    PaintNavigateGlyph(painter, kind_, area, palette().color(QPalette::ButtonText));
    return;
  }
  // Greyed: an etched picture, a light copy below and to the right of a grey one.
  PaintNavigateGlyph(painter, kind_, area.translated(1, 1), palette().color(QPalette::Light));
  PaintNavigateGlyph(painter, kind_, area,
                     palette().color(QPalette::Disabled, QPalette::ButtonText));
}

}  // namespace controls
