#pragma once

#include <QString>

#include "ComponentDefinition.h"

namespace forms {

// Reads the text of a window definition into its tree of components and settings. Values:
// integers (192, -11, $FF), floats (1.5), True/False, 'strings' ('' is one quote; #13 a character
// by code; parts joined by juxtaposition or "+"), identifiers (poScreenCenter,
// Form1.ADOConnection1), sets [a, b], string lists ('a' 'b') and empty collections <>. A syntax
// error throws EReadError naming `definitionName` and the line.
ComponentDefinition ParseDefinition(const QString& definitionName, const QString& text);

}  // namespace forms
