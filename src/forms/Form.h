#pragma once

#include <QMargins>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "ClientAreaHost.h"
#include "Fonts.h"
#include "HandlerTable.h"
#include "core/Component.h"
#include "core/Events.h"
#include "core/Exception.h"

class QEventLoop;
class QScrollArea;

namespace forms {

class TControl;

enum class TPosition { poDesigned, poDefault, poScreenCenter, poDesktopCenter, poMainFormCenter };

// An operation that the window's state does not allow.
CORE_DECLARE_EXCEPTION(EInvalidOperation, core::Exception)

// The result ShowModal returns when the window is closed.
constexpr int mrCancel = 2;

// A top-level window built from its window definition. A subclass names its definition, publishes
// its handlers by name (Handlers) and binds its member pointers to the components by name (Bind)
// in its constructor; the application then calls LoadDefinition and runs the creation handler.
//
// Settings: Left, Top, Width and Height (the outer size, frame included), ClientWidth,
// ClientHeight, Caption, Color, Font.*, Position, AutoScroll, Visible, OldCreateOrder,
// PixelsPerInch, TextHeight, OnCreate, OnClose.
class TForm : public QWidget, public core::TComponent, public ClientAreaHost {
 public:
  // `definitionName` is the definition's file name, such as "Unit1.dfm"; the text is read from
  // the program's resources under ":/definitions/".
  TForm(core::TComponent* owner, QString definitionName);
  ~TForm() override;

  static const core::PropertyTable& Properties();
  const core::PropertyTable& properties() const override { return Properties(); }

  // Every window alive, in order of creation.
  static const std::vector<TForm*>& Windows();
  // A window by name, letter case ignored; nullptr when there is none.
  static TForm* FindWindow(const QString& name);

  const QString& DefinitionName() const { return definitionName_; }
  // Reads the definition and binds the members. On failure the exception passes on and
  // FailurePlace() tells which component was being built.
  void LoadDefinition();
  const QString& FailurePlace() const { return failurePlace_; }
  // Runs OnCreate; what leaves it goes to the default exception handler.
  void DoCreate();

  QWidget* ClientArea() const override;

  QString Caption() const { return windowTitle(); }
  void SetCaption(const QString& caption) { setWindowTitle(caption); }
  TPosition Position() const { return position_; }
  bool InitiallyVisible() const { return initiallyVisible_; }

  void Show();
  void Hide();
  // Asks the window to close, as the close box does.
  void Close();
  // Shows the window modal to the application, with the other windows disabled, and returns
  // when it is hidden (mrCancel after a close) or when the application is told to end.
  int ShowModal();
  bool IsModalShowing() const { return modalLoop_ != nullptr; }

  core::TNotifyEvent OnCreate;
  core::TCloseEvent OnClose;

 protected:
  // The handlers the definition may bind, by name.
  virtual HandlerTable Handlers();
  // The definition's text; by default the program's resource for DefinitionName().
  virtual QString DefinitionText() const;
  // Runs once the definition has been read and the members bound, before the creation handler:
  // what a window's own code sets on its components beyond their stored settings.
  virtual void MembersBound() {}

  // Points `member` at the component named `name` once the definition has been read; a missing
  // component or one of another class fails the loading.
  template <typename Component>
  void Bind(Component*& member, const QString& name) {
    bindings_.push_back({name, [&member](core::TComponent* component) {
                           member = dynamic_cast<Component*>(component);
                           return member != nullptr;
                         }});
  }

  void closeEvent(QCloseEvent* event) override;
  // Makes copies of the desktop's colours again when the palette they come from changes, and
  // tells assistive technology when a modal window blocks this one or frees it.
  bool event(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  // Watches the native window's first exposure, when a frame not learnt before is known.
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Tab and Shift+Tab follow the tab stops' TabOrder.
  bool focusNextPrevChild(bool next) override;

 private:
  struct Binding {
    QString name;
    std::function<bool(core::TComponent*)> bind;  // false when the class does not fit
  };

  // Every window alive, in order of creation.
  static std::vector<TForm*>& liveWindows();
  void bindMembers();
  std::vector<TControl*> tabStops() const;
  void focusFirstTabStop();
  void learnFrameBeforeFirstShowing();
  void placeAtFirstShowing();
  // Where the window's outer top-left corner, frame included, goes at its first showing; none
  // where the window manager chooses (poDefault).
  std::optional<QPoint> firstOuterTopLeft() const;
  // Gives the frame its room out of the stored outer size, at the place of the first showing.
  void fitIntoOuterSize(const QMargins& frame);
  void applyFont();
  void applyColor(const TColor& color);
  // The window's palette from its colour and its font's colour; roles where the desktop's own
  // colours belong are left to follow the desktop.
  void applyPalette();
  void destroyControls();

  QString definitionName_;
  QString failurePlace_;
  std::vector<Binding> bindings_;
  QScrollArea* scrollArea_;  // fills the window; a child widget
  QWidget* clientArea_;      // the scroll area's widget
  TFont font_;
  TColor color_ = TColor::System(QPalette::Button);  // the background: clBtnFace
  bool copiesSystemColors_ = false;                  // the palette holds copies of system colours
  bool applyingPalette_ = false;  // applyPalette is running: its own palette change is no news
  TPosition position_ = TPosition::poDesigned;
  int outerWidth_ = 0;   // the Width setting: the window's size with its frame
  int outerHeight_ = 0;  // the Height setting
  int designLeft_ = 0;
  int designTop_ = 0;
  bool initiallyVisible_ = false;
  bool shownBefore_ = false;
  std::optional<QMargins> frame_;    // the window manager's frame, once known; none without one
  QEventLoop* modalLoop_ = nullptr;  // the nested loop while ShowModal runs
};

}  // namespace forms
