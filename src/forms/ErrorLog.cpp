/*
 * Squeezes an error message into one line headed by the program's name and writes it to standard
 * error.
 */
#include "ErrorLog.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>
#include <cstdio>

namespace forms {

QString ErrorLogLine(const QString& programName, const QString& message) {
  static const QRegularExpression lineBreaks(QStringLiteral("\\s*[\\r\\n]+\\s*"));
  QString oneLine = message.trimmed();
  // Trimming came first, so outer line breaks leave no space; "a \r\n\r\n b" becomes "a b".
  oneLine.replace(lineBreaks, QStringLiteral(" "));
  return programName + QStringLiteral(": ") + oneLine;
}

void LogError(const QString& message) {
  LogError(QFileInfo(QCoreApplication::applicationFilePath()).fileName(), message);
}

void LogError(const QString& programName, const QString& message) {
  const QByteArray line = (ErrorLogLine(programName, message) + QLatin1Char('\n')).toUtf8();
  std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stderr);
  // Pushes the line out even if the program ends right after.
  std::fflush(stderr);
}

}  // namespace forms
