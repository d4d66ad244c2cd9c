/*
 * Derives the program's title from the path of its running executable.
 */
#include "ApplicationTitle.h"

#include <QCoreApplication>

namespace forms {

QString TitleFromProgramPath(const QString& programPath) {
  // Where a separator is absent lastIndexOf gives -1, so a bare file name starts at index 0 and is
  // kept whole.
  const qsizetype folderEnd = std::max(programPath.lastIndexOf(QLatin1Char('/')),
                                       programPath.lastIndexOf(QLatin1Char('\\')));
  QString name = programPath.mid(folderEnd + 1);
  const qsizetype dot = name.indexOf(QLatin1Char('.'));
  if (dot >= 0) name.truncate(dot);
  if (name.isEmpty()) return name;
  return name.left(1).toUpper() + name.mid(1).toLower();
}

QString ApplicationTitle() {
  return TitleFromProgramPath(QCoreApplication::applicationFilePath());
}

}  // namespace forms
