#pragma once

#include <QString>

namespace core {

// Text from a file or a server, made safe for a terminal or a log: control characters (an escape
// sequence that would retitle or clear the terminal) and bidirectional formatting controls (which
// would reorder the program's own words) written as escapes, `\x1b` and `\u202e`; line breaks and
// tabs too, unless `keepLineBreaks`.
QString EscapedText(const QString& text, bool keepLineBreaks = false);

// The line that stands for a message in a log: the program's name, ": ", then the message with
// each run of line breaks (and the blanks around it) turned into one space, escaped.
QString LogLine(const QString& programName, const QString& message);

// Writes LogLine(programName, message) to standard error at once, so that a desktop session's
// journal keeps it; `programName` is this program's file name when empty.
void WriteLogLine(const QString& message, const QString& programName = QString());

}  // namespace core
