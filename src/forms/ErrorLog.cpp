/*
 * Prepares error messages for the log and for message boxes, leaving the line format, the escaping
 * and the writing to the core functions.
 */
#include "ErrorLog.h"

#include "core/LogLine.h"

namespace forms {

QString ErrorLogLine(const QString& programName, const QString& message) {
  return core::LogLine(programName, message);
}

QString MessageBoxText(const QString& message) {
  if (message.size() <= kLongestMessageBoxText) return core::EscapedText(message, true);
  // The cut comes before escaping, so the limit counts the message's own UTF-16 units: 2001 of
  // them show the first 2000 and the note.
  return core::EscapedText(message.left(kLongestMessageBoxText), true) +
         QStringLiteral(
             "…\n\n(The message goes on: the whole of it, %1 characters, is written to "
             "standard error.)")
             .arg(message.size());
}

void LogError(const QString& message) {
  core::WriteLogLine(message);
}

void LogError(const QString& programName, const QString& message) {
  core::WriteLogLine(message, programName);
}

}  // namespace forms
