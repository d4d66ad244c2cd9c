#include "BusyDuringWaits.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWindow>

#include "SessionEnd.h"

namespace forms {
namespace {

// A shorter wait passes unnoticed; a cursor that flickers on every request would be noise.
constexpr std::chrono::milliseconds kBusyAfter{300};

bool waitUnderWay = false;  // of the windows' thread, the only one whose waits are observed

bool IsInput(QEvent::Type type) {
  switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::NonClientAreaMouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::InputMethod:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::DragLeave:
    case QEvent::Drop:
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
    case QEvent::HoverLeave:
    // A box that loses the focus hands its text to its field: not while a change is being sent.
    case QEvent::FocusIn:
    case QEvent::FocusOut:
    case QEvent::FocusAboutToChange:
      return true;
    default:
      return false;
  }
}

// The window a close event is for: the window system sends it to the window's surface, the
// program to the window itself.
QWidget* WindowOf(QObject* closed) {
  if (auto* widget = qobject_cast<QWidget*>(closed)) return widget->isWindow() ? widget : nullptr;
  if (auto* surface = qobject_cast<QWindow*>(closed)) {
    for (QWidget* window : QApplication::topLevelWidgets()) {
      if (window->windowHandle() == surface) return window;
    }
  }
  return nullptr;
}

}  // namespace

// The application's event filter while a wait lasts.
class BusyDuringWaits::InputHold : public QObject {
 public:
  bool stopRequested = false;
  std::vector<QPointer<QWidget>> closesAsked;  // windows the user closed during the wait

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Close) {
      stopRequested = true;
      if (QWidget* window = WindowOf(watched)) closesAsked.emplace_back(window);
      event->ignore();
      return true;
    }
    if (!IsInput(event->type())) return false;
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
      stopRequested = true;
    }
    return true;
  }
};

BusyDuringWaits::BusyDuringWaits() : hold_(std::make_unique<InputHold>()) {}

BusyDuringWaits::~BusyDuringWaits() {
  if (waitUnderWay) finished();
}

void BusyDuringWaits::waiting(std::chrono::milliseconds elapsed) {
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
  if (delivering_) return;  // a wait made by what the events delivered below do
  if (!waitUnderWay) {
    waitUnderWay = true;
    QCoreApplication::instance()->installEventFilter(hold_.get());
  }
  if (!cursorShown_ && elapsed >= kBusyAfter) {
    QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    cursorShown_ = true;
  }
  delivering_ = true;
  QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::X11ExcludeTimers);
  delivering_ = false;
}

void BusyDuringWaits::finished() {
  if (delivering_) return;
  if (waitUnderWay) {
    QCoreApplication::instance()->removeEventFilter(hold_.get());
    waitUnderWay = false;
  }
  if (cursorShown_) {
    QGuiApplication::restoreOverrideCursor();
    cursorShown_ = false;
  }
  hold_->stopRequested = false;
  for (const QPointer<QWidget>& window : hold_->closesAsked) {
    RunAfterWaits(window, [window] {
      if (window) window->close();
    });
  }
  hold_->closesAsked.clear();
}

bool BusyDuringWaits::stopRequested() const {
  return hold_->stopRequested || SessionEnding();
}

bool WaitUnderWay() {
  return waitUnderWay;
}

void RunAfterWaits(QObject* context, std::function<void()> action) {
  QTimer::singleShot(0, context, [context = QPointer<QObject>(context), action]() mutable {
    if (!context) return;
    if (waitUnderWay) {
      RunAfterWaits(context, std::move(action));  // again at the loop's next pass
      return;
    }
    action();
  });
}

}  // namespace forms
