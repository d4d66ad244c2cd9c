/*
 * Builds the list of unique column names in one pass, checking each name against those already
 * given out, generated ones included.
 */
#include "ColumnNames.h"

#include <QSet>

namespace db {

QStringList UniqueColumnNames(const QStringList& reportedNames) {
  QStringList names;
  QSet<QString> taken;  // folded to lower case
  names.reserve(reportedNames.size());
  for (const QString& reported : reportedNames) {
    QString name = reported;
    if (name.isEmpty() || taken.contains(name.toLower())) {
      const QString prefix = name.isEmpty() ? QStringLiteral("COLUMN") : name + u'_';
      // The names "A", "a", "A_1" become "A", "a_1", "A_1_1".
      for (int counter = 1;; ++counter) {
        name = prefix + QString::number(counter);
        if (!taken.contains(name.toLower())) break;
      }
    }
    taken.insert(name.toLower());
    names.append(name);
  }
  return names;
}

}  // namespace db
