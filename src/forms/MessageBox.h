#pragma once

#include <QString>

class QWidget;

namespace forms {

enum class MessageIcon { None, Stop, Question, Warning, Information };
enum class MessageButtons { Ok, OkCancel };
enum class MessageResult { Ok, Cancel };

// A modal message box centred on the screen, accessible by its text. Esc and the close box answer
// Cancel where there is a Cancel button, OK otherwise. The first button is the default. An error
// box (the stop icon) is also written to standard error as one line (LogError). Once the session
// is ending (SessionEnding()) no box is shown, and the answer is the escape button's.
MessageResult ShowMessageBox(const QString& text, const QString& caption, MessageIcon icon,
                             MessageButtons buttons);

}  // namespace forms
