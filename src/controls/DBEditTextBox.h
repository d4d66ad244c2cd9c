#pragma once

#include <QLineEdit>

namespace controls {

// The text box inside a data edit box. It edits as any line edit does, but first offers each key,
// each text an input method commits and each change of focus to its owner, which knows the field
// behind the text.
class DBEditTextBox : public QLineEdit {
 public:
  class Owner {
   public:
    virtual ~Owner() = default;
    // True when the owner handled the key and the box must not see it.
    virtual bool TextBoxKeyPressed(QKeyEvent* event) = 0;
    // True when the owner refuses text that an input method commits; the box drops it.
    virtual bool TextBoxCommitRefused(const QString& text) = 0;
    // Before the box reacts to the focus: its text can still be replaced.
    virtual void TextBoxFocusEntering(Qt::FocusReason reason) = 0;
    // After the box has let the focus go.
    virtual void TextBoxFocusLeft(Qt::FocusReason reason) = 0;
  };

  DBEditTextBox(Owner& owner, QWidget* parent);
  // From now on the box is a plain line edit: its owner is going away.
  void DetachOwner() { owner_ = nullptr; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  Owner* owner_;  // nullptr once detached
};

}  // namespace controls
