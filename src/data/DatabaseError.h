#pragma once

#include <QString>

#include "core/Exception.h"

namespace data {

// A failure of a data component (a field not found, a type mismatch, an operation on a closed data
// set). Messages that name the component read "<component>: <message>".
CORE_DECLARE_EXCEPTION(EDatabaseError, core::Exception)

// "<name>: <message>", or the message alone for a component without a name.
QString PrefixedMessage(const QString& componentName, const QString& message);

}  // namespace data
