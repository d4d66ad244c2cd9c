#pragma once

#include <QString>

#include "forms/Control.h"

class QLabel;

namespace controls {

// A caption on the window's background, sized to its text. Its FocusControl is the control the
// caption describes: screen readers name that control by the caption. A label never takes the
// focus, has no keyboard accelerator (an ampersand shows as itself) and ignores clicks.
//
// Settings: Caption, FocusControl, and those of every control.
class TLabel : public forms::TControl {
 public:
  explicit TLabel(core::TComponent* owner);
  ~TLabel() override;

  static const core::PropertyTable& Properties();
  const core::PropertyTable& properties() const override { return Properties(); }

  const QString& Caption() const { return caption_; }
  void SetCaption(const QString& caption);
  forms::TControl* FocusControl() const { return focusControl_; }
  void SetFocusControl(forms::TControl* control);

  void Loaded() override;

 protected:
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void Notification(core::TComponent* gone) override;

 private:
  void fitToText();
  void nameFocusControl();

  QString caption_;
  QLabel* text_;  // child filling the control; shows the caption
  forms::TControl* focusControl_ = nullptr;
};

}  // namespace controls
