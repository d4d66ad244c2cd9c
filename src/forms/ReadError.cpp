/*
 * Builds the read error's message from the definition's name, line and problem.
 */
#include "ReadError.h"

namespace forms {

EReadError DefinitionError(const QString& definitionName, int line, const QString& problem) {
  return EReadError(QStringLiteral("%1, line %2: %3").arg(definitionName).arg(line).arg(problem));
}

}  // namespace forms
