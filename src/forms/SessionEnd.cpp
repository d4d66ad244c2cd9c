/*
 * Turns a session manager's request or a termination signal into a call of a given function on the
 * event loop. The signal handler only sets a flag, starts a timer and writes a byte to a socket
 * pair; a notifier on the other end then makes the call in ordinary code. If the timer runs out
 * first, the process writes a prepared line and dies by SIGTERM.
 */
#include "SessionEnd.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>
#include <atomic>
#include <csignal>

#include "ErrorLog.h"

namespace forms {

namespace {

int signalSockets[2] = {-1, -1};  // a signal handler writes to [0]; the event loop reads [1]
std::atomic<bool> endAsked{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");
QByteArray overdueLine;  // written to standard error when the end is overdue; made beforehand

// Only async-signal-safe work in the handlers.
void onEndOverdue(int) {
  [[maybe_unused]] const ssize_t written =
      ::write(STDERR_FILENO, overdueLine.constData(), overdueLine.size());
  // With the default action restored, the raised SIGTERM kills the process, and its parent sees
  // death by that signal.
  struct sigaction fallback = {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(SIGTERM, &fallback, nullptr);
  raise(SIGTERM);
}

// One byte down the socket wakes the event loop; the first signal also sets the deadline.
void onTerminationSignal(int) {
  // exchange returns the previous value, so a second signal 0.5 s later does not postpone the
  // deadline.
  if (!endAsked.exchange(true)) alarm(kEndWithinSeconds);
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = ::write(signalSockets[0], &byte, 1);
}

void catchSignal(int signal, void (*handler)(int)) {
  struct sigaction action = {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(signal, &action, nullptr);
}

void watchTerminationSignals(QObject* context, const std::function<void()>& end) {
  // The pair is created once and reused by later calls. On failure no handler is installed and the
  // signals keep their present action.
  if (signalSockets[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM, 0, signalSockets) != 0) return;
  // Formatting allocates memory, which a signal handler must not do, so the line has to exist
  // before the handlers are installed.
  overdueLine =
      ErrorLogLine(QFileInfo(QCoreApplication::applicationFilePath()).fileName(),
                   QStringLiteral("the program did not end within %1 second of being asked to "
                                  "and ends at once; a change not yet stored is undone by the "
                                  "database")
                       .arg(kEndWithinSeconds))
          .toLocal8Bit() +
      '\n';
  auto* notifier = new QSocketNotifier(signalSockets[1], QSocketNotifier::Read, context);
  QObject::connect(notifier, &QSocketNotifier::activated, context, [end] {
    // Takes one byte per activation, so two signals call end twice.
    char byte = 0;
    [[maybe_unused]] const ssize_t read = ::read(signalSockets[1], &byte, 1);
    end();
  });
  catchSignal(SIGALRM, onEndOverdue);
  catchSignal(SIGTERM, onTerminationSignal);
  catchSignal(SIGHUP, onTerminationSignal);
}

}  // namespace

void WatchSessionEnd(QObject* context, std::function<void()> end) {
  if (auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    QObject::connect(application, &QGuiApplication::commitDataRequest, context,
                     [end](QSessionManager&) {
                       // No signal handler runs on this path, so the flag is set here, before end
                       // can look at it.
                       endAsked = true;
                       end();
                     });
  }
  watchTerminationSignals(context, end);
}

bool SessionEnding() {
  return endAsked.load(std::memory_order_relaxed);
}

}  // namespace forms
