/*
 * Turns a failed SQLite call into an exception, choosing the message by result code.
 */
#include "SqliteError.h"

#include <QString>

#include "DatabaseFile.h"
#include "ObservedWaits.h"
#include "db/api/DatabaseError.h"
#include "db/api/WaitObserver.h"

namespace db::sqlite {

void ThrowDatabaseError(sqlite3* database) {
  ThrowDatabaseError(sqlite3_errcode(database), QString::fromUtf8(sqlite3_errmsg(database)));
}

void ThrowDatabaseError(int result, const QString& engineText) {
  // Extended codes keep the primary one in the low byte: 517 (SQLITE_BUSY_SNAPSHOT) gives 5,
  // SQLITE_BUSY.
  const int primary = result & 0xff;
  // Tested before the plain busy case, or a stop would be reported as a locked file.
  if ((primary == SQLITE_BUSY || primary == SQLITE_INTERRUPT) && RequestStoppedByUser()) {
    ThrowDatabaseError(
        StoppedAtYourRequest(QStringLiteral("nothing was stored (%1)").arg(engineText)));
  }
  if (primary == SQLITE_BUSY) ThrowDatabaseError(LockedFileMessage(engineText));
  if (primary == SQLITE_TOOBIG) ThrowDatabaseError(TooBigMessage(engineText));
  ThrowDatabaseError(engineText);
}

}  // namespace db::sqlite
