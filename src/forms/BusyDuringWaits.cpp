#include "BusyDuringWaits.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>

namespace forms {
namespace {

// A shorter wait passes unnoticed; a cursor that flickers on every request would be noise.
constexpr std::chrono::milliseconds kBusyAfter{300};

}  // namespace

void BusyDuringWaits::waiting(std::chrono::milliseconds elapsed) {
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
  if (!cursorShown_ && elapsed >= kBusyAfter) {
    QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    cursorShown_ = true;
  }
  QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
}

void BusyDuringWaits::finished() {
  if (!cursorShown_) return;
  QGuiApplication::restoreOverrideCursor();
  cursorShown_ = false;
}

}  // namespace forms
