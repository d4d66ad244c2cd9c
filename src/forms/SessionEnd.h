#pragma once

#include <functional>

class QObject;

namespace forms {

// Calls `end` on the event loop when the user's session ends: when the desktop's session manager
// asks the program to save its state before quitting, and when the system asks the process to
// end (SIGTERM, or SIGHUP when the terminal or logon goes away). The program agrees in each case.
// `context` owns the watchers.
void WatchSessionEnd(QObject* context, std::function<void()> end);

}  // namespace forms
