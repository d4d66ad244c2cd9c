#include "ServerWait.h"

#include <poll.h>
#include <sys/socket.h>

#include <atomic>

#include "ServerError.h"
#include "ServerNotices.h"
#include "db/api/DatabaseError.h"
#include "db/api/RoundTrips.h"
#include "db/api/WaitObserver.h"
#include "db/fetch/FetchStop.h"

namespace db::postgres {
namespace {

std::atomic<std::chrono::milliseconds::rep> answerLimitForTests{0};
thread_local bool insideObserver = false;  // a request from the observer would interleave
thread_local bool lastWaitStoppedByUser = false;

}  // namespace

std::chrono::milliseconds ServerAnswerLimit() {
  const std::chrono::milliseconds forTests(answerLimitForTests.load());
  return forTests.count() > 0 ? forTests : std::chrono::milliseconds(kServerAnswerLimit);
}

void SetServerAnswerLimitForTests(std::chrono::milliseconds limit) {
  answerLimitForTests = limit.count();
}

QString DidNotAnswerText() {
  const qint64 milliseconds = ServerAnswerLimit().count();
  return milliseconds % 1000 == 0
             ? QStringLiteral("The server did not answer within %1 seconds")
                   .arg(milliseconds / 1000)
             : QStringLiteral("The server did not answer within %1 milliseconds").arg(milliseconds);
}

ServerWait::ServerWait(PGconn* server)
    : server_(server), started_(std::chrono::steady_clock::now()) {
  if (insideObserver) {
    ThrowDatabaseError(QStringLiteral(
        "Another request to the server is still waiting for its answer; try again when it has "
        "finished"));
  }
  CountRoundTrip();
  BeginRequestNotices();
}

void ForgetStopsByUser() {
  lastWaitStoppedByUser = false;
}

bool LastWaitStoppedByUser() {
  return lastWaitStoppedByUser;
}

// The server stops the statement it runs and answers with an error; one that is done already
// answers as it would have. Either way the answer is waited for as before, so that what it says
// is what the user is told.
void ServerWait::cancelOnTheServer() {
  cancelSent_ = true;
  lastWaitStoppedByUser = true;
  if (PGcancel* cancel = PQgetCancel(server_)) {
    char error[256];
    PQcancel(cancel, error, sizeof error);
    PQfreeCancel(cancel);
  }
}

ServerWait::~ServerWait() {
  EndRequestNotices();
  if (observed_) {
    if (WaitObserver* observer = CurrentWaitObserver()) observer->finished();
  }
}

void ServerWait::awaitSocket(Direction direction) {
  const int socket = PQsocket(server_);
  if (socket < 0) return;  // lost: libpq reports it on the next call
  const auto quietSince = std::chrono::steady_clock::now();
  pollfd watched{socket, static_cast<short>(direction == Direction::Read ? POLLIN : POLLOUT), 0};
  for (;;) {
    const int ready = poll(&watched, 1, static_cast<int>(kWaitObserverInterval.count()));
    if (ready != 0) return;  // ready, or a failure that libpq reports on the next call
    ThrowIfFetchStopped();
    const auto now = std::chrono::steady_clock::now();
    if (now - quietSince >= ServerAnswerLimit()) {
      // Nothing more may be read from this connection: the answer, should it still come, belongs
      // to a request the program has given up.
      shutdown(socket, SHUT_RDWR);
      throw ServerDidNotAnswer(DidNotAnswerText());
    }
    if (WaitObserver* observer = CurrentWaitObserver()) {
      observed_ = true;
      struct Inside {
        Inside() { insideObserver = true; }
        ~Inside() { insideObserver = false; }
      } inside;
      observer->waiting(std::chrono::duration_cast<std::chrono::milliseconds>(now - started_));
      if (!cancelSent_ && observer->stopRequested()) cancelOnTheServer();
    }
  }
}

PGresult* ServerWait::nextResult() {
  while (PQisBusy(server_)) {
    awaitSocket(Direction::Read);
    if (!PQconsumeInput(server_)) break;  // lost: PQgetResult says so without waiting
  }
  return PQgetResult(server_);
}

bool ServerWait::awaitMore() {
  awaitSocket(Direction::Read);
  return PQconsumeInput(server_) == 1;
}

void ServerWait::flush() {
  for (;;) {
    const int unsent = PQflush(server_);
    if (unsent <= 0) return;  // sent, or a failure that the next result reports
    awaitSocket(Direction::Write);
    if (!PQconsumeInput(server_)) return;
  }
}

ResultHandle TakeAnswer(PGconn* server) {
  ServerWait wait(server);
  return TakeAnswer(wait);
}

ResultHandle TakeAnswer(ServerWait& wait) {
  ResultHandle answer;
  bool failed = false;
  while (PGresult* next = wait.nextResult()) {
    ResultHandle result(next);
    if (failed) continue;
    failed = !Succeeded(result.get());
    answer = std::move(result);
  }
  return answer;
}

}  // namespace db::postgres
