#pragma once

#include <QString>

namespace forms {

// The text an error box shows for a message: the message, with a "." appended when it is not
// empty and its last character has a higher code than "." (so a letter, a digit or a Chinese
// character gets one; ".", "!", ")", a blank or a line break gets none).
QString WithClosingPeriod(const QString& message);

}  // namespace forms
