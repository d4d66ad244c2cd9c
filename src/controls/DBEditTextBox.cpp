/*
 * Routes a line edit's keys, committed text and focus changes through its owner, which can stop
 * the first two before QLineEdit acts on them. With no owner, events go straight to QLineEdit.
 */
#include "DBEditTextBox.h"

#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>

namespace controls {

DBEditTextBox::DBEditTextBox(Owner& owner, QWidget* parent) : QLineEdit(parent), owner_(&owner) {}

void DBEditTextBox::keyPressEvent(QKeyEvent* event) {
  if (owner_ && owner_->TextBoxKeyPressed(event)) return;
  QLineEdit::keyPressEvent(event);
}

void DBEditTextBox::inputMethodEvent(QInputMethodEvent* event) {
  if (owner_ && !event->commitString().isEmpty() &&
      owner_->TextBoxCommitRefused(event->commitString())) {
    // The composition the input method shows still goes on; only the committed text is dropped.
    QInputMethodEvent withoutCommit(event->preeditString(), event->attributes());
    QLineEdit::inputMethodEvent(&withoutCommit);
    return;
  }
  QLineEdit::inputMethodEvent(event);
}

void DBEditTextBox::focusInEvent(QFocusEvent* event) {
  if (owner_) owner_->TextBoxFocusEntering(event->reason());
  QLineEdit::focusInEvent(event);
}

void DBEditTextBox::focusOutEvent(QFocusEvent* event) {
  // The base class finishes first because the owner may return the focus at once, as TDBEdit does
  // when its field refuses the text.
  QLineEdit::focusOutEvent(event);
  if (owner_) owner_->TextBoxFocusLeft(event->reason());
}

}  // namespace controls
