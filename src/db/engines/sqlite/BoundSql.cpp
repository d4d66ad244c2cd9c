/*
 * Turns the collected text into a prepared statement, then runs each binder with its marker's
 * number, counted from 1.
 */
#include "BoundSql.h"

#include "SqliteStatement.h"

namespace db::sqlite {

StatementHandle BoundSql::prepare(sqlite3* database) const {
  StatementHandle statement = PrepareStatement(database, text_);
  for (int index = 0; index < static_cast<int>(binders_.size()); ++index) {
    binders_[index](statement.get(), index + 1);
  }
  return statement;
}

}  // namespace db::sqlite
