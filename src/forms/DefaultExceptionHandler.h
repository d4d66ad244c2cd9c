#pragma once

#include <exception>

namespace forms {

// What the application does with an exception that reaches it: an EAbort is dropped silently;
// any other is shown in a modal box captioned with the application title, with the stop icon and
// one OK button, its message ending in a period by the closing-period rule. Then the program goes
// on.
void ShowException(std::exception_ptr error);

}  // namespace forms
