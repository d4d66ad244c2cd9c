/*
 * Relays connections from a loopback TCP port to a PostgreSQL server's Unix socket and breaks them
 * on cue. When bytes from a client contain the armed trigger, that connection is cut, stalled or
 * cut short according to the fault. One thread runs the whole relay and alone owns the links; arm
 * and armAfter hand it faults through fields guarded by `armed_`. An empty trigger means that
 * nothing is armed, and each armed fault fires once.
 */
#include "FaultRelay.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QFile>
#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <tuple>
#include <vector>

namespace test_support {
namespace {

// One relayed connection.
struct Link {
  // A client of -1 marks a closed link, which run removes at the end of the round.
  int client = -1;
  int server = -1;
  bool holdingBack = false;     // Stall or Hold fired: the server's bytes stay unread
  bool holdingClient = false;   // Hold fired: the client's bytes stay unread
  bool droppingAnswer = false;  // CutAfterAnswer fired: the answer is read and dropped
  qint64 bytesToPass = -1;      // CutPartWay or StallPartWay fired: what may still be passed on
  bool stallAfterPart = false;  // StallPartWay: hold back once they have been
  QByteArray droppedTail;       // the last bytes dropped, to see the answer's end
};

int ConnectToServer(const QString& socketPath) {
  const QByteArray path = QFile::encodeName(socketPath);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The path must leave room for the terminating zero, which the zeroed address supplies; a path
  // that fills the whole array is refused.
  if (path.size() >= static_cast<qsizetype>(sizeof(address.sun_path))) return -1;
  std::memcpy(address.sun_path, path.constData(), path.size());
  const int server = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (connect(server, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
    close(server);
    return -1;
  }
  return server;
}

// A send may take only part of the data, so the loop goes on with the rest. MSG_NOSIGNAL turns a
// vanished peer into a failed send instead of a SIGPIPE that would end the test process.
bool SendAll(int socket, const char* data, ssize_t size) {
  while (size > 0) {
    const ssize_t sent = send(socket, data, size, MSG_NOSIGNAL);
    if (sent <= 0) return false;
    data += sent;
    size -= sent;
  }
  return true;
}

void CloseLink(Link& link) {
  close(link.client);
  close(link.server);
  link.client = -1;
  link.server = -1;
}

// The server's answer to a round trip ends with ReadyForQuery: 'Z', length 5, a status byte.
bool EndsWithReadyForQuery(const QByteArray& bytes) {
  // An idle server's ending is 'Z', 0, 0, 0, 5, 'I': the length counts its own four bytes and the
  // status. The explicit size of 4 is needed because the literal begins with zero bytes.
  return bytes.size() >= 6 && bytes.at(bytes.size() - 6) == 'Z' &&
         bytes.mid(bytes.size() - 5, 4) == QByteArray("\0\0\0\5", 4);
}

}  // namespace

FaultRelay::FaultRelay(const QString& serverSocketPath) : serverSocketPath_(serverSocketPath) {
  listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;  // a free port
  socklen_t length = sizeof(address);
  if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
      listen(listener_, 16) != 0 ||
      getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    // A constructor that throws never reaches its destructor, so the socket is closed here.
    close(listener_);
    throw std::runtime_error("the fault relay cannot listen on 127.0.0.1");
  }
  // The port is known before the thread starts, and so before a caller can ask for it.
  port_ = ntohs(address.sin_port);
  thread_ = std::thread([this] { run(); });
}

FaultRelay::~FaultRelay() {
  // The thread notices the flag after its current round, as poll waits 20 ms at most. It is joined
  // before the listener closes, because it still polls that socket.
  stopping_ = true;
  thread_.join();
  close(listener_);
}

// Replaces whatever was armed and drops the faults still queued by armAfter.
void FaultRelay::arm(Fault fault, const QByteArray& trigger) {
  const std::lock_guard<std::mutex> lock(armed_);
  fault_ = fault;
  trigger_ = trigger;
  waiting_.clear();
  fired_ = false;
}

// A queued fault becomes active only when the one before it fires, so arm must come first, and
// this call before that trigger is sent.
void FaultRelay::armAfter(Fault fault, const QByteArray& trigger) {
  const std::lock_guard<std::mutex> lock(armed_);
  waiting_.emplace_back(fault, trigger);
}

void FaultRelay::run() {
  std::vector<Link> links;
  char buffer[65536];
  while (!stopping_) {
    // The listener is entry 0, and link i has its client at 2i + 1 and its server at 2i + 2; the
    // loop below relies on this layout.
    std::vector<pollfd> watched{{listener_, POLLIN, 0}};
    for (const Link& link : links) {
      watched.push_back({link.client, static_cast<short>(link.holdingClient ? 0 : POLLIN), 0});
      watched.push_back({link.server, static_cast<short>(link.holdingBack ? 0 : POLLIN), 0});
    }
    if (poll(watched.data(), watched.size(), 20) <= 0) continue;
    const std::size_t watchedLinks = links.size();  // a link accepted now is watched next time
    if (watched[0].revents & POLLIN) {
      const int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      const int server = client >= 0 ? ConnectToServer(serverSocketPath_) : -1;
      if (server >= 0) {
        Link link;
        link.client = client;
        link.server = server;
        links.push_back(link);
      } else if (client >= 0) {
        close(client);
      }
    }
    for (std::size_t index = 0; index < watchedLinks; ++index) {
      // The reference is taken after any push_back of this round, which could have moved the
      // links.
      Link& link = links[index];
      const pollfd& fromClient = watched[index * 2 + 1];
      const pollfd& fromServer = watched[index * 2 + 2];
      // A hang-up or error is also answered with recv, whose result of 0 or less closes the link.
      if (!link.holdingClient && (fromClient.revents & (POLLIN | POLLHUP | POLLERR))) {
        const ssize_t size = recv(link.client, buffer, sizeof(buffer), 0);
        if (size <= 0) {
          CloseLink(link);
          continue;
        }
        const QByteArray bytes(buffer, size);
        // The lock covers both the match and the move to the next fault, so arm cannot change them
        // halfway. It is released before any sending.
        std::unique_lock<std::mutex> lock(armed_);
        if (!trigger_.isEmpty() && bytes.contains(trigger_)) {
          const Fault fault = fault_;
          trigger_.clear();
          if (!waiting_.empty()) {
            std::tie(fault_, trigger_) = waiting_.front();
            waiting_.pop_front();
          }
          // True only once the queue is used up: with one fault armed and one queued, the first
          // firing leaves it false and the second sets it.
          fired_ = trigger_.isEmpty();
          lock.unlock();
          if (fault == Fault::CutBeforeForwarding) {
            CloseLink(link);
            continue;
          }
          // Under Stall the request is still forwarded below, so the server acts on it while the
          // client hears nothing.
          link.holdingBack = fault == Fault::Stall || fault == Fault::Hold;
          link.holdingClient = fault == Fault::Hold;
          link.droppingAnswer = fault == Fault::CutAfterAnswer;
          if (fault == Fault::CutPartWay || fault == Fault::StallPartWay) {
            link.bytesToPass = kPartWayBytes;
            link.stallAfterPart = fault == Fault::StallPartWay;
          }
          // Under Hold the bytes just read are not forwarded, so the server never sees the
          // request.
          if (link.holdingClient) continue;
        } else {
          lock.unlock();
        }
        if (!SendAll(link.server, buffer, size)) {
          CloseLink(link);
          continue;
        }
      }
      // The flags are read again here, so a fault fired just above already governs the server's
      // bytes of this round.
      if (!link.holdingBack && (fromServer.revents & (POLLIN | POLLHUP | POLLERR))) {
        const ssize_t size = recv(link.server, buffer, sizeof(buffer), 0);
        if (size <= 0) {
          CloseLink(link);
          continue;
        }
        if (link.droppingAnswer) {
          // Keeping the last six bytes across reads finds the end of the answer even when it
          // arrives split, say four bytes and then two. Only then is the link cut, when the server
          // has finished the request.
          link.droppedTail = (link.droppedTail + QByteArray(buffer, size)).right(6);
          if (EndsWithReadyForQuery(link.droppedTail)) CloseLink(link);
          continue;
        }
        if (link.bytesToPass >= 0) {
          // With 10 bytes still allowed and 25 read, 10 are passed on and the other 15 dropped. A
          // shorter read only lowers the allowance, and the link carries on.
          const ssize_t passed = std::min<qint64>(size, link.bytesToPass);
          link.bytesToPass -= passed;
          if (!SendAll(link.client, buffer, passed)) {
            CloseLink(link);
            continue;
          }
          if (link.bytesToPass > 0) continue;
          link.bytesToPass = -1;
          if (link.stallAfterPart) {
            link.holdingBack = true;
          } else {
            CloseLink(link);
          }
          continue;
        }
        if (!SendAll(link.client, buffer, size)) CloseLink(link);
      }
    }
    // Closed links are removed only now, because removing one earlier would shift the indexes that
    // pair links with `watched`.
    std::erase_if(links, [](const Link& link) { return link.client < 0; });
  }
  for (Link& link : links) CloseLink(link);
}

}  // namespace test_support
