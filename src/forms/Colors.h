#pragma once

#include <QColor>

#include "core/PropertyValue.h"

namespace forms {

// A colour as a window definition writes it: a system colour name (clBtnFace, clWindowText, ...),
// a fixed colour name (clBlack, clRed, ...) or a number $00BBGGRR. Throws EConvertError for any
// other value.
QColor ColorFromValue(const core::PropertyValue& value);

}  // namespace forms
