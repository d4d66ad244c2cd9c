/*
 * Wraps a change in its own transaction, or in a savepoint when SQLite's autocommit flag shows one
 * is already open. The destructor undoes what commit did not finish.
 */
#include "WriteTransaction.h"

#include <QByteArray>

#include "SqliteError.h"

namespace db::sqlite {
namespace {

constexpr const char* kSavepoint = "orders_row_change";

void Execute(sqlite3* database, const QByteArray& sql) {
  if (sqlite3_exec(database, sql.constData(), nullptr, nullptr, nullptr) != SQLITE_OK) {
    ThrowDatabaseError(database);
  }
}

}  // namespace

WriteTransaction::WriteTransaction(sqlite3* database)
    : database_(database), nested_(sqlite3_get_autocommit(database) == 0) {
  Execute(database_,
          nested_ ? QByteArray("SAVEPOINT ") + kSavepoint : QByteArray("BEGIN IMMEDIATE"));
}

WriteTransaction::~WriteTransaction() {
  if (!open_) return;
  // Nothing to report from here: the failure that ended the change is on its way already.
  if (nested_) {
    const QByteArray name(kSavepoint);
    // ROLLBACK TO leaves the savepoint itself in place; RELEASE removes it, and the outer
    // transaction stays open.
    const QByteArray rollback = "ROLLBACK TO " + name + "; RELEASE " + name;
    sqlite3_exec(database_, rollback.constData(), nullptr, nullptr, nullptr);
  } else {
    sqlite3_exec(database_, "ROLLBACK", nullptr, nullptr, nullptr);
  }
}

void WriteTransaction::commit() {
  Execute(database_, nested_ ? QByteArray("RELEASE ") + kSavepoint : QByteArray("COMMIT"));
  // Not reached when the statement throws, so the destructor still rolls back.
  open_ = false;
}

}  // namespace db::sqlite
