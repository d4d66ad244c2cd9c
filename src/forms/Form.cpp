#include "Form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <limits>

#include "Application.h"
#include "BusyDuringWaits.h"
#include "ClientArea.h"
#include "Colors.h"
#include "Control.h"
#include "DefinitionParser.h"
#include "DefinitionReader.h"
#include "DrawnFrames.h"
#include "ExceptionGuard.h"
#include "FrameExtents.h"
#include "ModalState.h"
#include "ReadError.h"

namespace forms {

namespace {

std::vector<TForm*>& liveWindows() {
  static std::vector<TForm*> windows;
  return windows;
}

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
  applyFont();
  setAutoFillBackground(true);
}

TForm::~TForm() {
  if (modalLoop_) modalLoop_->exit();
  destroyControls();
  DestroyComponents();
  auto& windows = liveWindows();
  windows.erase(std::remove(windows.begin(), windows.end(), this), windows.end());
}

const core::PropertyTable& TForm::Properties() {
  using core::PropertyValue;
  static const core::PropertyTable table = [] {
    core::PropertyTable properties(&core::TComponent::Properties());
    properties
        .value<TForm>("Left", [](TForm& f, const PropertyValue& v) { f.designLeft_ = v.toInt(); })
        .value<TForm>("Top", [](TForm& f, const PropertyValue& v) { f.designTop_ = v.toInt(); })
        .value<TForm>("Width",
                      [](TForm& f, const PropertyValue& v) {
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
                        f.position_ = positionFromIdentifier(v.toIdentifier());
                      })
        .value<TForm>("AutoScroll",
                      [](TForm& f, const PropertyValue& v) {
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

const std::vector<TForm*>& TForm::Windows() {
  return liveWindows();
}

TForm* TForm::FindWindow(const QString& name) {
  for (TForm* window : liveWindows()) {
    if (window->Name().compare(name, Qt::CaseInsensitive) == 0) return window;
  }
  return nullptr;
}

QString TForm::DefinitionText() const {
  QFile file(QStringLiteral(":/definitions/") + definitionName_);
  if (!file.open(QIODevice::ReadOnly)) {
    throw EReadError(QStringLiteral("%1: window definition not found").arg(definitionName_));
  }
  return QString::fromUtf8(file.readAll());
}

HandlerTable TForm::Handlers() {
  return {};
}

void TForm::LoadDefinition() {
  const HandlerTable handlers = Handlers();
  DefinitionReader reader(definitionName_, handlers, [](const QString& name) -> core::TComponent* {
    return FindWindow(name);
  });
  try {
    reader.Read(*this, ParseDefinition(definitionName_, DefinitionText()));
  } catch (...) {
    failurePlace_ = reader.Place();
    throw;
  }
  bindMembers();
  MembersBound();
}

void TForm::bindMembers() {
  for (const Binding& binding : bindings_) {
    core::TComponent* component = FindComponent(binding.name);
    if (!component) {
      throw EReadError(
          QStringLiteral("%1: no component named %2").arg(definitionName_, binding.name));
    }
    if (!binding.bind(component)) {
      throw EReadError(QStringLiteral("%1: component %2 is not of the class its member expects")
                           .arg(definitionName_, binding.name));
    }
  }
}

// The tab stops in the order of their TabOrder, and those without one in the order of the
// definition, after them. The window moves the focus along this order itself, because the
// toolkit's own chain follows the order of creation.
std::vector<TControl*> TForm::tabStops() const {
  std::vector<TControl*> stops;
  for (int index = 0; index < ComponentCount(); ++index) {
    auto* control = dynamic_cast<TControl*>(Components(index));
    if (control && control->TabStop()) stops.push_back(control);
  }
  std::stable_sort(stops.begin(), stops.end(), [](TControl* first, TControl* second) {
    const auto rank = [](TControl* control) {
      return control->TabOrder() < 0 ? std::numeric_limits<int>::max() : control->TabOrder();
    };
    return rank(first) < rank(second);
  });
  return stops;
}

bool TForm::focusNextPrevChild(bool next) {
  std::vector<TControl*> stops;
  for (TControl* control : tabStops()) {
    if (control->isVisibleTo(this) && control->isEnabled()) stops.push_back(control);
  }
  if (stops.empty()) return QWidget::focusNextPrevChild(next);
  const QWidget* focused = focusWidget();
  const auto current = std::find_if(stops.begin(), stops.end(), [focused](TControl* control) {
    return focused && (control == focused || control->isAncestorOf(focused));
  });
  const int count = static_cast<int>(stops.size());
  int target = next ? 0 : count - 1;
  if (current != stops.end()) {
    target = (static_cast<int>(current - stops.begin()) + (next ? 1 : -1) + count) % count;
  }
  stops[target]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
  return true;
}

// With no control named to take it, the focus goes to the first tab stop.
void TForm::focusFirstTabStop() {
  if (focusWidget()) return;
  for (TControl* control : tabStops()) {
    if (control->isVisibleTo(this) && control->isEnabled()) {
      control->setFocus(Qt::ActiveWindowFocusReason);
      return;
    }
  }
}

void TForm::DoCreate() {
  if (OnCreate) RunGuarded([this] { OnCreate(this); });
}

QWidget* TForm::ClientArea() const {
  return clientArea_;
}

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

void TForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (shownBefore_) return;
  shownBefore_ = true;
  placeAtFirstShowing();
  focusFirstTabStop();
  if (!frame_ && windowHandle()) windowHandle()->installEventFilter(this);
}

void TForm::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  if (modalLoop_) modalLoop_->exit();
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

void TForm::applyFont() {
  setFont(font_.ToQFont());
  applyPalette();
}

void TForm::applyColor(const TColor& color) {
  color_ = color;
  applyPalette();
}

void TForm::applyPalette() {
  applyingPalette_ = true;
  const QPalette inherited = QApplication::palette(this);
  QPalette palette;  // sets only the roles the definition changes
  copiesSystemColors_ = SetPaletteColor(palette, QPalette::WindowText, font_.Color, inherited);
  copiesSystemColors_ |= SetPaletteColor(palette, QPalette::Window, color_, inherited);
  setPalette(palette);
  applyingPalette_ = false;
}

bool TForm::event(QEvent* event) {
  const bool handled = QWidget::event(event);
  if (event->type() == QEvent::WindowBlocked || event->type() == QEvent::WindowUnblocked) {
    NotifyBlockedStateChanged(this);
  }
  const bool paletteChanged =
      event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange;
  if (paletteChanged && copiesSystemColors_ && !applyingPalette_) applyPalette();
  return handled;
}

// Controls go first, last created first; the other components follow in DestroyComponents.
void TForm::destroyControls() {
  for (int index = ComponentCount() - 1; index >= 0; --index) {
    if (index < ComponentCount() && Components(index)->IsControl()) delete Components(index);
  }
}

}  // namespace forms
