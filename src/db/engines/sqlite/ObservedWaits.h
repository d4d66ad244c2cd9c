#pragma once

#include <QString>

#include "SqliteHandles.h"

namespace db::sqlite {

// Waits of the program's own connection to a file, told to the wait observer while they last
// (when the connection is used on the windows' thread, inside an ObservedRequest), so that the
// windows show a busy cursor and keep painting instead of freezing:
// - a wait for a lock: one held by a fetch of this program on the same file is waited for until
//   that fetch has read its rows; one held by another program for kOthersLockLimit, after which
//   the statement fails with SQLITE_BUSY (see LockedFileMessage());
// - a statement that runs long, such as a trigger with much to do.
// When the user asks the wait to stop, a lock wait is given up and a running statement
// interrupted (its change rolled back), and the request fails saying so.
void ObserveWaits(sqlite3* database);

// One request of the windows' thread to the file (a change, a read), from its first statement to
// its last: the waits told to the observer meanwhile are ended when it ends.
class ObservedRequest {
 public:
  ObservedRequest();
  ~ObservedRequest();
  ObservedRequest(const ObservedRequest&) = delete;
  ObservedRequest& operator=(const ObservedRequest&) = delete;

 private:
  bool outermost_;  // a request made inside another belongs to it
};

// How long a lock another program holds is waited for: long enough for its short write to
// finish, short enough that a locked file gets a message rather than a wait without end.
constexpr int kOthersLockLimitMilliseconds = 3000;

// The message for a statement that found the file locked by another program, with SQLite's own
// text (`engineText`) at its end.
QString LockedFileMessage(const QString& engineText);

// Whether the request under way on this thread was stopped because the user asked the wait to
// stop: its lock wait given up, or its statement interrupted. Nothing of it was stored.
bool RequestStoppedByUser();

}  // namespace db::sqlite
