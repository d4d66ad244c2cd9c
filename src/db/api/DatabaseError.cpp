/*
 * Shortens an engine's message from its end before throwing it as core::EOleException.
 */
#include "DatabaseError.h"

#include "core/Exception.h"

namespace db {

QString WithoutTrailingPunctuation(const QString& message) {
  qsizetype length = message.size();
  // A message of nothing but "..." shrinks to empty text.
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

}  // namespace db
