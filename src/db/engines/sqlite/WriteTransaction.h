#pragma once

#include <sqlite3.h>

namespace db::sqlite {

// Holds the database's write lock from before a row is read again until its change is written,
// so that nobody else can change the row in between. Rolled back unless committed.
class WriteTransaction {
 public:
  // Waits for the write lock as long as the connection's busy timeout allows; throws otherwise.
  explicit WriteTransaction(sqlite3* database);
  ~WriteTransaction();
  WriteTransaction(const WriteTransaction&) = delete;
  WriteTransaction& operator=(const WriteTransaction&) = delete;

  void commit();

 private:
  sqlite3* database_;
  bool nested_;  // inside a transaction someone else began: a savepoint of it
  bool open_ = true;
};

}  // namespace db::sqlite
