/*
 * Turns SQLite failures into the program's database errors, giving a locked file a message of its
 * own.
 */
#include "SqliteError.h"

#include <QString>

#include "ObservedWaits.h"
#include "db/DatabaseError.h"

namespace db {

// Call it before anything else uses the connection, since another call can replace its error code
// and text.
void ThrowDatabaseError(sqlite3* database) {
  ThrowDatabaseError(sqlite3_errcode(database), QString::fromUtf8(sqlite3_errmsg(database)));
}

void ThrowDatabaseError(int result, const QString& engineText) {
  // The low byte is the primary code, so extended busy codes match too: 517 & 0xff is 5,
  // SQLITE_BUSY.
  if ((result & 0xff) == SQLITE_BUSY) ThrowDatabaseError(LockedFileMessage(engineText));
  ThrowDatabaseError(engineText);
}

}  // namespace db
