/*
 * Brings two signs of a session's end to one callback. The session manager's request arrives as a
 * Qt signal; a termination signal travels as a byte through a socket pair, whose notifier calls
 * the callback outside the handler.
 */
#include "SessionEnd.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>
#include <csignal>

namespace forms {

namespace {

int signalSockets[2] = {-1, -1};  // a signal handler writes to [0]; the event loop reads [1]

// Only async-signal-safe work here: one byte down the socket wakes the event loop.
void onTerminationSignal(int) {
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = ::write(signalSockets[0], &byte, 1);
}

void watchTerminationSignals(QObject* context, const std::function<void()>& end) {
  // An existing pair is reused. Without one no handler is installed, so the signals keep their
  // present effect.
  if (signalSockets[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM, 0, signalSockets) != 0) return;
  auto* notifier = new QSocketNotifier(signalSockets[1], QSocketNotifier::Read, context);
  QObject::connect(notifier, &QSocketNotifier::activated, context, [end] {
    char byte = 0;
    // Takes the byte out; left unread, it would make the notifier fire again.
    [[maybe_unused]] const ssize_t read = ::read(signalSockets[1], &byte, 1);
    end();
  });
  // Installed last, when the socket the handler writes to exists.
  struct sigaction action = {};
  action.sa_handler = onTerminationSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGHUP, &action, nullptr);
}

}  // namespace

void WatchSessionEnd(QObject* context, std::function<void()> end) {
  if (auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    QObject::connect(application, &QGuiApplication::commitDataRequest, context,
                     [end](QSessionManager&) { end(); });
  }
  watchTerminationSignals(context, end);
}

}  // namespace forms
