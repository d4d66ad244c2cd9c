// A window: building it with its client area, destroying it controls first, and its events.
#include "Form.h"

#include <QEvent>
#include <QEventLoop>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

#include "ClientArea.h"
#include "ModalState.h"

namespace forms {

TForm::TForm(core::TComponent* owner, QString definitionName)
    : QWidget(nullptr), core::TComponent(owner), definitionName_(std::move(definitionName)) {
  liveWindows().push_back(this);
  InstallFormAccessibility();
  scrollArea_ = new QScrollArea(this);
  scrollArea_->setFrameShape(QFrame::NoFrame);
  scrollArea_->setWidgetResizable(true);
  scrollArea_->setFocusPolicy(Qt::NoFocus);
  clientArea_ = new forms::ClientArea(scrollArea_);
  scrollArea_->setWidget(clientArea_);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scrollArea_);
  // Sets the palette too, so the window has its default font and colours before a definition is
  // read.
  applyFont();
  setAutoFillBackground(true);
}

TForm::~TForm() {
  if (modalLoop_) modalLoop_->exit();
  // This runs before the QWidget base is destroyed, so the controls go while the client area still
  // exists.
  destroyControls();
  DestroyComponents();
  auto& windows = liveWindows();
  windows.erase(std::remove(windows.begin(), windows.end(), this), windows.end());
}

QWidget* TForm::ClientArea() const {
  return clientArea_;
}

bool TForm::event(QEvent* event) {
  const bool handled = QWidget::event(event);
  if (event->type() == QEvent::WindowBlocked || event->type() == QEvent::WindowUnblocked) {
    NotifyBlockedStateChanged(this);
  }
  const bool paletteChanged =
      event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange;
  // applyPalette calls setPalette, which sends this window another PaletteChange; the
  // applyingPalette_ flag stops that from recursing. Without copied colours nothing needs renewing
  // here.
  if (paletteChanged && copiesSystemColors_ && !applyingPalette_) applyPalette();
  return handled;
}

// Controls go first, last created first; the other components follow in DestroyComponents.
void TForm::destroyControls() {
  for (int index = ComponentCount() - 1; index >= 0; --index) {
    // Deleting one component may take others with it, so the index is checked again: if deleting
    // index 4 of 5 leaves 3 components, index 3 is skipped and the loop goes on at 2.
    if (index < ComponentCount() && Components(index)->IsControl()) delete Components(index);
  }
}

}  // namespace forms
