#pragma once

#include <utility>

namespace forms {

// Hands an exception that leaves an event handler to the application's default exception handler
// (which shows it, or drops an EAbort), so that the program goes on. Qt must never see an
// exception, so every entry point of a control or window that runs program code goes through
// this: key and mouse handlers, timer callbacks, handlers bound by name.
void HandleEventException();  // call from inside a catch block

template <typename Action>
void RunGuarded(Action&& action) {
  try {
    std::forward<Action>(action)();
  } catch (...) {
    HandleEventException();
  }
}

}  // namespace forms
