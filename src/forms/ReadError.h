#pragma once

#include "core/Exception.h"

namespace forms {

// A window definition that cannot be read: the message names the definition and the line.
CORE_DECLARE_EXCEPTION(EReadError, core::Exception)

// "Unit2.dfm, line 12: Unknown class TFoo"
EReadError DefinitionError(const QString& definitionName, int line, const QString& problem);

}  // namespace forms
