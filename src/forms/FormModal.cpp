// Showing and hiding, the close actions, and showing modal.
#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QPointer>

#include "Application.h"
#include "BusyDuringWaits.h"
#include "ExceptionGuard.h"
#include "Form.h"

namespace forms {

void TForm::Show() {
  if (!shownBefore_) learnFrameBeforeFirstShowing();
  show();
  raise();
  activateWindow();
}

void TForm::Hide() {
  hide();
}

void TForm::Close() {
  close();
}

int TForm::ShowModal() {
  if (isVisible() || modalLoop_) {
    throw EInvalidOperation(QStringLiteral("Cannot make a visible window modal"));
  }
  // The window that was active gets the input back at the end, as the window manager would give
  // it back; without a window manager nobody else does.
  const QPointer<QWidget> previouslyActive = QApplication::activeWindow();
  setWindowModality(Qt::ApplicationModal);
  QEventLoop loop;
  modalLoop_ = &loop;
  Show();
  // Ends when the window is hidden, or at once when the application has been told to end.
  loop.exec(QEventLoop::DialogExec);
  modalLoop_ = nullptr;
  hide();
  setWindowModality(Qt::NonModal);
  if (previouslyActive && previouslyActive->isVisible()) previouslyActive->activateWindow();
  return mrCancel;
}

// The close box, the system menu and Alt+F4 all come here. The close action starts as hide;
// closing the main window ends the program, after the close handler has run.
void TForm::closeEvent(QCloseEvent* event) {
  event->ignore();
  core::TCloseAction action = core::TCloseAction::caHide;
  if (OnClose) {
    try {
      OnClose(this, action);
    } catch (...) {
      HandleEventException();  // the window stays open, so the user can close it again
      return;
    }
  }
  if (action == core::TCloseAction::caNone) return;
  if (Application && Application->MainForm() == this) {
    Application->Terminate();
    return;
  }
  switch (action) {
    case core::TCloseAction::caNone:
      break;
    case core::TCloseAction::caHide:
      Hide();
      break;
    case core::TCloseAction::caMinimize:
      showMinimized();
      break;
    case core::TCloseAction::caFree:
      Hide();
      RunAfterWaits(this, [this] { delete this; });
      break;
  }
}

void TForm::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  if (modalLoop_) modalLoop_->exit();
}

}  // namespace forms
