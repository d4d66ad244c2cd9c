#include "Label.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>

namespace controls {

TLabel::TLabel(core::TComponent* owner) : forms::TControl(owner), text_(new QLabel(this)) {
  setDefaultTabStop(false);
  setFocusPolicy(Qt::NoFocus);
  // Plain text and no buddy: the caption is shown as written and no Alt+key moves the focus.
  text_->setTextFormat(Qt::PlainText);
  text_->setFocusPolicy(Qt::NoFocus);
  text_->setContentsMargins(0, 0, 0, 0);
  text_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  text_->setAttribute(Qt::WA_TransparentForMouseEvents);
}

TLabel::~TLabel() = default;

const core::PropertyTable& TLabel::Properties() {
  using core::PropertyValue;
  static const core::PropertyTable table = [] {
    core::PropertyTable properties(&forms::TControl::Properties());
    properties
        .value<TLabel>(
            "Caption",
            [](TLabel& label, const PropertyValue& value) { label.SetCaption(value.toString()); })
        .reference<TLabel, forms::TControl>(
            "FocusControl",
            [](TLabel& label, forms::TControl* control) { label.SetFocusControl(control); });
    return properties;
  }();
  return table;
}

void TLabel::SetCaption(const QString& caption) {
  caption_ = caption;
  text_->setText(caption);
  nameFocusControl();
  if (!IsLoading()) fitToText();
}

void TLabel::SetFocusControl(forms::TControl* control) {
  focusControl_ = control;
  if (control) FreeNotification(control);
  nameFocusControl();
}

void TLabel::Loaded() {
  forms::TControl::Loaded();
  fitToText();
}

// The widget that takes the focus for the control (an edit box's inner text box) is what a screen
// reader announces, so it carries the name too.
void TLabel::nameFocusControl() {
  if (!focusControl_) return;
  focusControl_->setAccessibleName(caption_);
  if (QWidget* proxy = focusControl_->focusProxy()) proxy->setAccessibleName(caption_);
}

void TLabel::fitToText() {
  const QFontMetrics metrics(font());
  const QSize size = metrics.size(Qt::TextSingleLine, caption_);
  SetBounds(Bounds().x(), Bounds().y(), size.width(), metrics.height());
}

void TLabel::changeEvent(QEvent* event) {
  forms::TControl::changeEvent(event);
  if (event->type() == QEvent::FontChange && !IsLoading()) fitToText();
}

void TLabel::resizeEvent(QResizeEvent* event) {
  forms::TControl::resizeEvent(event);
  text_->setGeometry(rect());
}

// Clicks end here: a label has nothing to do with them, and neither has the window behind it.
void TLabel::mousePressEvent(QMouseEvent* event) {
  event->accept();
}
void TLabel::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
}
void TLabel::mouseDoubleClickEvent(QMouseEvent* event) {
  event->accept();
}

void TLabel::Notification(core::TComponent* gone) {
  forms::TControl::Notification(gone);
  if (gone == static_cast<core::TComponent*>(focusControl_)) focusControl_ = nullptr;
}

}  // namespace controls
