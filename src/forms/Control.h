#pragma once

#include <QRect>
#include <QStringList>
#include <QWidget>

#include "Fonts.h"
#include "core/Component.h"

namespace forms {

enum class TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

// A visible component: a Qt widget with a name and an owner, placed by the settings of its window
// definition (pixels at 96 dpi, relative to its parent's client area). Controls are destroyed
// before the other components of their window.
//
// Settings every control takes: Left, Top, Width, Height, Align (alTop, ...), Anchors (a set of
// akLeft, akTop, akRight, akBottom; left and top by default), TabOrder, TabStop, Visible,
// ParentFont, Font.Name, Font.Height, Font.Charset, Font.Color, Font.Style.
class TControl : public QWidget, public core::TComponent {
 public:
  explicit TControl(core::TComponent* owner);
  ~TControl() override;

  static const core::PropertyTable& Properties();
  const core::PropertyTable& properties() const override { return Properties(); }

  bool IsControl() const override { return true; }
  // Becomes a child widget of the window's client area, or of another control.
  void SetParentComponent(core::TComponent* parent) override;

  // The bounds as the definition gives them; an aligned control may be shown elsewhere.
  const QRect& Bounds() const { return bounds_; }
  void SetBounds(int left, int top, int width, int height);
  TAlign Align() const { return align_; }
  void SetAlign(TAlign align);
  // Stored only: every control of this program keeps its distance from the top left corner.
  const QStringList& Anchors() const { return anchors_; }
  int TabOrder() const { return tabOrder_; }
  void SetTabOrder(int tabOrder) { tabOrder_ = tabOrder; }
  // A control that is not a tab stop never takes the keyboard focus.
  bool TabStop() const { return tabStop_; }
  void SetTabStop(bool tabStop);
  bool Visible() const { return visible_; }
  void SetVisible(bool visible);

  // With ParentFont the control shows its parent's font; giving any Font setting clears it.
  bool ParentFont() const { return parentFont_; }
  void SetParentFont(bool parentFont);
  const TFont& Font() const { return font_; }
  void SetFont(const TFont& font);

  // Places an aligned control against its parent's edges; called when the parent is resized.
  void ApplyAlignment();

 protected:
  // Makes copies of the desktop's colours again when the palette they come from changes.
  void changeEvent(QEvent* event) override;
  // Each control class sets its own default (a grid or an edit box is a tab stop, a navigator or
  // a label is not) in its constructor.
  void setDefaultTabStop(bool tabStop) { SetTabStop(tabStop); }

 private:
  void applyFont();

  QRect bounds_;
  TAlign align_ = TAlign::alNone;
  QStringList anchors_{QStringLiteral("akLeft"), QStringLiteral("akTop")};
  int tabOrder_ = -1;  // -1: not given; the definition's order decides
  bool tabStop_ = false;
  bool visible_ = true;
  bool parentFont_ = true;
  TFont font_;
  bool copiesSystemColors_ = false;  // the palette holds copies of system colours (see applyFont)
  bool applyingFont_ = false;        // applyFont is running: its own palette change is not news
  QObject* alignmentKeeper_ = nullptr;  // watches the parent's size while aligned; a child object
};

}  // namespace forms
