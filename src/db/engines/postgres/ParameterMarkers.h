#pragma once

#include <QString>

namespace db::postgres {

// A command text with its "?" markers, in order, written as the server's numbered markers $1,
// $2, ... A "?" inside a quoted text, a quoted name, a dollar-quoted text or a comment is left
// alone.
struct NumberedCommand {
  QString text;
  int markerCount = 0;
};
NumberedCommand NumberParameterMarkers(const QString& text);

}  // namespace db::postgres
