#include "ErrorLog.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>
#include <cstdio>

namespace forms {
namespace {

// Characters that change how a terminal or a text reads what follows them rather than show:
// the bidirectional formatting controls, which would reorder the program's own words.
bool IsBidiControl(char16_t character) {
  return character == 0x061C || character == 0x200E || character == 0x200F ||
         (character >= 0x202A && character <= 0x202E) ||
         (character >= 0x2066 && character <= 0x2069);
}

// A message may carry text from a file or a server: control characters (an escape sequence that
// would retitle or clear the terminal) and bidirectional controls are written as escapes; line
// breaks too, unless `keepLineBreaks`.
QString Escaped(const QString& text, bool keepLineBreaks = false) {
  QString escaped;
  escaped.reserve(text.size());
  for (const QChar character : text) {
    const char16_t code = character.unicode();
    if (keepLineBreaks && (code == u'\n' || code == u'\r' || code == u'\t')) {
      escaped += character;
    } else if (code < 0x20 || code == 0x7F) {
      escaped += QStringLiteral("\\x%1").arg(code, 2, 16, QLatin1Char('0'));
    } else if ((code >= 0x80 && code < 0xA0) || IsBidiControl(code)) {
      escaped += QStringLiteral("\\u%1").arg(code, 4, 16, QLatin1Char('0'));
    } else {
      escaped += character;
    }
  }
  return escaped;
}

}  // namespace

QString ErrorLogLine(const QString& programName, const QString& message) {
  static const QRegularExpression lineBreaks(QStringLiteral("\\s*[\\r\\n]+\\s*"));
  QString oneLine = message.trimmed();
  oneLine.replace(lineBreaks, QStringLiteral(" "));
  return programName + QStringLiteral(": ") + Escaped(oneLine);
}

QString MessageBoxText(const QString& message) {
  if (message.size() <= kLongestMessageBoxText) return Escaped(message, true);
  return Escaped(message.left(kLongestMessageBoxText), true) +
         QStringLiteral(
             "…\n\n(The message goes on: the whole of it, %1 characters, is written to "
             "standard error.)")
             .arg(message.size());
}

void LogError(const QString& message) {
  LogError(QFileInfo(QCoreApplication::applicationFilePath()).fileName(), message);
}

void LogError(const QString& programName, const QString& message) {
  const QByteArray line = (ErrorLogLine(programName, message) + QLatin1Char('\n')).toUtf8();
  std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stderr);
  std::fflush(stderr);
}

}  // namespace forms
