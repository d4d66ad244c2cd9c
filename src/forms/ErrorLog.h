#pragma once

#include <QString>

namespace forms {

// The line that stands for an error message in a log: the program's name, ": ", then the message
// with each run of line breaks (and the blanks around it) turned into one space.
QString ErrorLogLine(const QString& programName, const QString& message);

// Writes an error the program shows to standard error as one such line, so that a desktop
// session's journal keeps what the user was told.
void LogError(const QString& message);
// The same, for the time before the toolkit knows the program's name.
void LogError(const QString& programName, const QString& message);

}  // namespace forms
