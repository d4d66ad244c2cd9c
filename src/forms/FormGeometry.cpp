// Placement at the first showing, with the outer size the frame is part of.
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <algorithm>

#include "Application.h"
#include "DrawnFrames.h"
#include "Form.h"
#include "FrameExtents.h"

namespace forms {

void TForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (shownBefore_) return;
  shownBefore_ = true;
  placeAtFirstShowing();
  focusFirstTabStop();
  if (!frame_ && windowHandle()) windowHandle()->installEventFilter(this);
}

// Width and Height are the outer size, frame and title bar included. Where the window manager
// tells the frame before the window first shows, the window appears at once with its outer size
// in its place; otherwise it is corrected once it has been framed (the frame is known by its
// first exposure). Without a window manager there is no frame and the stored size is the window's.
// Where the frame is drawn inside the window, the client area is the one a usual desktop's frame
// leaves, and the frame drawn around it comes on top.
void TForm::learnFrameBeforeFirstShowing() {
  if (frame_) return;
  frame_ = FramesDrawnInsideWindows() ? UsualDesktopFrame() : FrameExtentsBeforeShowing(*this);
}

bool TForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == windowHandle() && event->type() == QEvent::Expose && windowHandle()->isExposed()) {
    windowHandle()->removeEventFilter(this);
    const QMargins frame = windowHandle()->frameMargins();
    if (!frame.isNull()) {
      frame_ = frame;
      fitIntoOuterSize(frame);
    }
  }
  return QWidget::eventFilter(watched, event);
}

std::optional<QPoint> TForm::firstOuterTopLeft() const {
  if (position_ == TPosition::poDesigned) return QPoint(designLeft_, designTop_);
  if (position_ == TPosition::poDefault) return std::nullopt;
  // A window other than the main one opens on the main window's monitor, where the user is.
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (Application && Application->MainForm() && Application->MainForm() != this) {
    screen = Application->MainForm()->screen();
  }
  if (!screen) return std::nullopt;
  // Centring uses the outer size: (screen width - Width) / 2, at least 0.
  const QRect area = screen->geometry();
  return QPoint(area.x() + std::max(0, (area.width() - outerWidth_) / 2),
                area.y() + std::max(0, (area.height() - outerHeight_) / 2));
}

void TForm::placeAtFirstShowing() {
  if (frame_) {
    fitIntoOuterSize(*frame_);
  } else if (const std::optional<QPoint> topLeft = firstOuterTopLeft()) {
    move(*topLeft);
  }
}

void TForm::fitIntoOuterSize(const QMargins& frame) {
  // Without a stored size the window keeps the size it has.
  const QSize client(
      outerWidth_ > 0 ? std::max(1, outerWidth_ - frame.left() - frame.right()) : width(),
      outerHeight_ > 0 ? std::max(1, outerHeight_ - frame.top() - frame.bottom()) : height());
  const std::optional<QPoint> topLeft = firstOuterTopLeft();
  if (!topLeft) {
    resize(client);
    return;
  }
  // The window's own place is its client area's, inside the frame.
  setGeometry(QRect(*topLeft + QPoint(frame.left(), frame.top()), client));
}

}  // namespace forms
