/*
 * Passes the engine's last message to the overload that takes text.
 */
#include "SqliteError.h"

#include <QString>

#include "db/DatabaseError.h"

namespace db {

void ThrowDatabaseError(sqlite3* database) {
  ThrowDatabaseError(QString::fromUtf8(sqlite3_errmsg(database)));
}

}  // namespace db
