#pragma once

#include <functional>

class QObject;

namespace forms {

// Calls `end` on the event loop when the user's session ends: when the desktop's session manager
// asks the program to save its state before quitting, and when the system asks the process to
// end (SIGTERM, or SIGHUP when the terminal or logon goes away). The program agrees in each case.
// `context` owns the watchers.
//
// From the signal on, every wait for the database is stopped (see SessionEnding()), so that the
// exit sequence follows within moments. Should the process still run kEndWithinSeconds after the
// signal (a statement deep inside one step of the engine, which nothing can stop sooner), it ends
// as the signal ends a program that does not handle it: a change under way is then left
// unfinished, and the database's own journal undoes it, so that nothing half-stored remains.
void WatchSessionEnd(QObject* context, std::function<void()> end);

// Whether the session has been asked to end. Set from the signal handler itself, so that a wait
// sees it even before the event loop has delivered the signal.
bool SessionEnding();

// How long the program has to end after the system asked it to.
constexpr unsigned kEndWithinSeconds = 1;

}  // namespace forms
