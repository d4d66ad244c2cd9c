#pragma once

#include <libpq-fe.h>

#include <QString>
#include <chrono>

#include "ServerSession.h"
#include "core/Exception.h"

namespace db::postgres {

// How long a request waits for the server's next bytes before it is given up. TCP keepalives and
// tcp_user_timeout (see the login) end a dead network link at about the same time; this bound
// also ends a wait on a server that has stopped answering while its link is still up.
constexpr std::chrono::seconds kServerAnswerLimit{30};

// The bound in force: kServerAnswerLimit, unless a test has shortened it.
std::chrono::milliseconds ServerAnswerLimit();
// For tests only, which cannot wait half a minute for a stalled server; zero restores the bound.
void SetServerAnswerLimitForTests(std::chrono::milliseconds limit);

// A request given up because the server sent nothing within the bound. The connection is closed
// under libpq's feet, so the next request opens a new one.
class ServerDidNotAnswer : public core::EOleException {
 public:
  using core::EOleException::EOleException;
};

// "The server did not answer within N seconds", for messages that say what follows from it.
QString DidNotAnswerText();

// Waits for the answer to a request sent on `server`, never longer than the bound without a byte
// from the server, telling the wait observer while it waits. One wait at a time per thread: a
// request started from the observer is refused.
class ServerWait {
 public:
  explicit ServerWait(PGconn* server);
  ~ServerWait();
  ServerWait(const ServerWait&) = delete;
  ServerWait& operator=(const ServerWait&) = delete;

  // PQgetResult without blocking past the bound; throws ServerDidNotAnswer.
  PGresult* nextResult();
  // Waits, without blocking past the bound, until more of the answer has come and is read into
  // libpq; false when the connection failed, which the next call reports.
  bool awaitMore();
  // Sends what libpq still holds of the request.
  void flush();

 private:
  enum class Direction { Read, Write };
  void awaitSocket(Direction direction);

  void cancelOnTheServer();

  PGconn* server_;
  std::chrono::steady_clock::time_point started_;
  bool observed_ = false;    // the observer was told of this wait
  bool cancelSent_ = false;  // the user asked it to stop, and the server was asked to cancel
};

// Whether a wait of this thread's request under way asked the server to cancel because the user
// asked the wait to stop: a "canceling statement" error is then the user's doing. A new request
// forgets it.
bool LastWaitStoppedByUser();
void ForgetStopsByUser();

// Every result of the request under way: the first failure, else the last result; null when the
// request had none.
ResultHandle TakeAnswer(PGconn* server);
// The same for the request whose answer `wait` waits for; in pipeline mode, one request's.
ResultHandle TakeAnswer(ServerWait& wait);

}  // namespace db::postgres
