#pragma once

#include <QString>
#include <QStringList>

namespace data {

// A command text with its named parameter markers found and replaced.
struct ParsedCommand {
  QString text;                // the text with each marker replaced by "?" and "::" by ":"
  QStringList parameterNames;  // one per marker, in marker order (a name used twice comes twice)
};

// A marker is a colon followed by a name that runs up to the first blank, comma, semicolon,
// closing parenthesis, CR, LF or the end of the text. A doubled colon is one literal colon; a
// colon inside single quotes, double quotes or backticks is text; a colon with no name after it
// is kept as it is.
ParsedCommand ParseParameterMarkers(const QString& commandText);

}  // namespace data
