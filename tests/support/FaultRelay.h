#pragma once

#include <QByteArray>
#include <QString>
#include <atomic>
#include <deque>
#include <mutex>
#include <thread>

namespace test_support {

// A network between the program and the test server that fails on request: it accepts TCP
// connections on 127.0.0.1 (a free port) and relays each to the server's Unix socket, byte for
// byte, until a fault armed with arm() fires on the first client message that contains the
// trigger text. Each armed fault fires once; connections made after it are relayed as usual.
class FaultRelay {
 public:
  enum class Fault {
    CutBeforeForwarding,  // closes both sockets; the server never sees the message
    CutAfterAnswer,       // forwards it, drops the server's whole answer, then closes both
    Stall,                // forwards it, and holds back everything the server sends from then on
    Hold,                 // drops it, and relays nothing more either way: the server waits too
    // Forward it and the first kPartWayBytes of what the server sends, then:
    CutPartWay,    // close both sockets, in the middle of a long answer
    StallPartWay,  // hold back the rest
  };
  static constexpr qint64 kPartWayBytes = 256 * 1024;

  explicit FaultRelay(const QString& serverSocketPath);
  ~FaultRelay();
  FaultRelay(const FaultRelay&) = delete;
  FaultRelay& operator=(const FaultRelay&) = delete;

  int port() const { return port_; }
  void arm(Fault fault, const QByteArray& trigger);
  // Arms a further fault that waits until the ones armed before it have fired.
  void armAfter(Fault fault, const QByteArray& trigger);
  // Whether every fault armed has fired.
  bool fired() const { return fired_; }

 private:
  void run();

  QString serverSocketPath_;
  int listener_ = -1;
  int port_ = 0;
  std::mutex armed_;  // guards fault_ and trigger_
  Fault fault_ = Fault::Stall;
  QByteArray trigger_;                                // empty: nothing armed
  std::deque<std::pair<Fault, QByteArray>> waiting_;  // armed after the one above, in order
  std::atomic<bool> fired_{false};
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};

}  // namespace test_support
