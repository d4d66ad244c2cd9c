/*
 * Raises database failures as core::EOleException, from a given message or from SQLite's error
 * text, with closing full stops, exclamation marks and blanks removed.
 */
#include "DatabaseError.h"

#include "core/Exception.h"

namespace db {

QString WithoutTrailingPunctuation(const QString& message) {
  qsizetype length = message.size();
  while (length > 0) {
    const QChar last = message.at(length - 1);
    if (last != u'.' && last != u'!' && !last.isSpace()) break;
    --length;
  }
  return message.left(length);
}

void ThrowDatabaseError(const QString& message) {
  throw core::EOleException(WithoutTrailingPunctuation(message));
}

void ThrowDatabaseError(sqlite3* database) {
  // SQLite keeps the text of the latest call, so call this before using the connection again.
  ThrowDatabaseError(QString::fromUtf8(sqlite3_errmsg(database)));
}

}  // namespace db
