#include "ServerNotices.h"

#include <QString>

#include "core/LogLine.h"

namespace db::postgres {
namespace {

// The notices of the request under way on this thread; notices are handed over on the thread
// that reads the connection.
struct RequestNotices {
  int depth = 0;    // requests begun and not ended: a request may wait in several steps
  int written = 0;  // of this request
  int leftOut = 0;  // of this request, beyond kNoticesWrittenPerRequest
};
thread_local RequestNotices requestNotices;

void WriteLeftOut() {
  if (requestNotices.leftOut > 0) {
    core::WriteLogLine(QStringLiteral("%1 more notices from the server in the same request were "
                                      "not written")
                           .arg(requestNotices.leftOut));
  }
  requestNotices.written = 0;
  requestNotices.leftOut = 0;
}

QString NoticeText(const PGresult* notice) {
  const char* severity = PQresultErrorField(notice, PG_DIAG_SEVERITY);
  const char* primary = PQresultErrorField(notice, PG_DIAG_MESSAGE_PRIMARY);
  if (!primary) return QString::fromUtf8(PQresultErrorMessage(notice));
  return QString::fromUtf8(severity ? severity : "NOTICE") + QStringLiteral(": ") +
         QString::fromUtf8(primary);
}

}  // namespace

void WriteServerNotice(void*, const PGresult* notice) {
  if (requestNotices.written >= kNoticesWrittenPerRequest) {
    ++requestNotices.leftOut;
    return;
  }
  ++requestNotices.written;
  core::WriteLogLine(QStringLiteral("server ") + NoticeText(notice));
}

void BeginRequestNotices() {
  if (requestNotices.depth++ == 0) WriteLeftOut();
}

void EndRequestNotices() {
  if (--requestNotices.depth == 0) WriteLeftOut();
}

}  // namespace db::postgres
