#pragma once

#include <QString>

namespace forms {

// The line that stands for an error message in a log: the program's name, ": ", then the message
// with each run of line breaks (and the blanks around it) turned into one space.
QString ErrorLogLine(const QString& programName, const QString& message);

// The text a message box shows for `message`: its bidirectional formatting controls written as
// escapes, so that text from a file or a server cannot reorder the program's own words, and a
// message too long for a screen cut, saying that the whole of it is on standard error.
QString MessageBoxText(const QString& message);
// The most characters a message box shows of a message.
constexpr int kLongestMessageBoxText = 2000;

// Writes an error the program shows to standard error as one such line, so that a desktop
// session's journal keeps what the user was told.
void LogError(const QString& message);
// The same, for the time before the toolkit knows the program's name.
void LogError(const QString& programName, const QString& message);

}  // namespace forms
