/*
 * Builds one printable line from a name and a message and sends it to standard error. Control runs
 * from WriteLogLine, which settles the name, through LogLine, which folds the message, to
 * EscapedText, which replaces characters one at a time.
 */
#include "LogLine.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>
#include <cerrno>
#include <cstdio>

namespace core {
namespace {

bool IsBidiControl(char16_t character) {
  return character == 0x061C || character == 0x200E || character == 0x200F ||
         (character >= 0x202A && character <= 0x202E) ||
         (character >= 0x2066 && character <= 0x2069);
}

}  // namespace

QString EscapedText(const QString& text, bool keepLineBreaks) {
  QString escaped;
  escaped.reserve(text.size());
  // Goes by UTF-16 units; the ranges tested hold no surrogates, so characters stored as pairs pass
  // through unchanged.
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

QString LogLine(const QString& programName, const QString& message) {
  static const QRegularExpression lineBreaks(QStringLiteral("\\s*[\\r\\n]+\\s*"));
  // Folding has to precede escaping, which would turn a line feed into `\x0a`. Trimming first
  // keeps breaks at either end from leaving a space.
  QString oneLine = message.trimmed();
  oneLine.replace(lineBreaks, QStringLiteral(" "));
  return programName + QStringLiteral(": ") + EscapedText(oneLine);
}

void WriteLogLine(const QString& message, const QString& programName) {
  QString name = programName;
  if (name.isEmpty()) {
    // Before the application object exists (and in a library's tests) the name the program was
    // started by stands in.
    name = QCoreApplication::instance()
               ? QFileInfo(QCoreApplication::applicationFilePath()).fileName()
               : QString::fromLocal8Bit(program_invocation_short_name);
  }
  const QByteArray line = (LogLine(name, message) + QLatin1Char('\n')).toUtf8();
  std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stderr);
  std::fflush(stderr);
}

}  // namespace core
