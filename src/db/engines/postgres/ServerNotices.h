#pragma once

#include <libpq-fe.h>

namespace db::postgres {

// The notices a server sends with its answers (NOTICE, WARNING, INFO) go to standard error, as
// libpq's own receiver would write them, but escaped as the program's error lines are, so that a
// server cannot drive the terminal or reorder the line, and only the first few of each request: a
// server may send any number of them. The rest are counted in one line once the request is over.
constexpr int kNoticesWrittenPerRequest = 5;

// A PQnoticeReceiver for every connection of the engine.
void WriteServerNotice(void* unused, const PGresult* notice);

// Where a request of this thread begins and ends; ServerWait marks them. What arrives between
// requests counts for the next one.
void BeginRequestNotices();
void EndRequestNotices();

}  // namespace db::postgres
