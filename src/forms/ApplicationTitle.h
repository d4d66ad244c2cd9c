#pragma once

#include <QString>

namespace forms {

// The application's title for a program file: its name without the folder, cut before its first
// ".", the first character in upper case and every other one in lower case ("/usr/bin/orders"
// gives "Orders", "ORDERS.EXE" gives "Orders").
QString TitleFromProgramPath(const QString& programPath);

// The title of the running program.
QString ApplicationTitle();

}  // namespace forms
