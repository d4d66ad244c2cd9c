#pragma once

#include <QStringList>

namespace db {

// Names every result column uniquely, in order: a column without a name becomes "COLUMN<n>", one
// whose name an earlier column already has becomes "<name>_<n>", with n counting 1, 2, ... until
// the name is free. Names compare without regard to letter case.
QStringList UniqueColumnNames(const QStringList& reportedNames);

}  // namespace db
