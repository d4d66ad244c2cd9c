/*
 * Keeps the widget's minimum size at the extent of its visible unaligned controls. Child widgets
 * are watched through an event filter installed as they are added, and a change recomputes the
 * whole extent.
 */
#include "ClientArea.h"

#include <QChildEvent>

#include "Control.h"

namespace forms {

ClientArea::ClientArea(QWidget* parent) : QWidget(parent) {
  setAutoFillBackground(true);
}

QSize ClientArea::ControlsExtent() const {
  QSize extent(0, 0);
  for (QObject* child : children()) {
    const auto* control = dynamic_cast<const TControl*>(child);
    // isHidden, unlike !isVisible, is false for controls that merely wait for their window to be
    // shown, so they count already.
    if (!control || control->Align() != TAlign::alNone || control->isHidden()) continue;
    extent =
        extent.expandedTo(QSize(control->x() + control->width(), control->y() + control->height()));
  }
  return extent;
}

bool ClientArea::event(QEvent* event) {
  if (event->type() == QEvent::ChildAdded) {
    auto* child = static_cast<QChildEvent*>(event)->child();
    if (child->isWidgetType()) child->installEventFilter(this);
    updateExtent();
  } else if (event->type() == QEvent::ChildRemoved) {
    updateExtent();
  }
  return QWidget::event(event);
}

bool ClientArea::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
      // A child moved to another parent still carries this filter; its events no longer matter
      // here.
      if (watched->parent() == this) updateExtent();
      break;
    default:
      break;
  }
  return false;
}

void ClientArea::updateExtent() {
  setMinimumSize(ControlsExtent());
}

}  // namespace forms
