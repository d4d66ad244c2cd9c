/*
 * Builds and inspects a SQLite file for tests by raw sqlite3 calls. Each public method opens a
 * connection with just the rights it needs, prepares or runs its SQL and lets the owning handles
 * close everything on return or throw. Nothing is carried from one call to the next but the path,
 * so a transaction cannot span two calls. Errors pass through one helper that turns the
 * connection's last message into an exception.
 */
#include "SqliteFile.h"

#include <sqlite3.h>

#include <stdexcept>

#include "db/engines/sqlite/SqliteHandles.h"

namespace test_support {

namespace {

// The program's own owning handles; each call's connection has no statement left when it closes.
using ConnectionHandle = db::sqlite::DatabaseHandle;
using db::sqlite::StatementHandle;

// Reads the connection's latest error, so call it straight after the failing call, while the
// connection is still open.
[[noreturn]] void fail(sqlite3* connection, const QString& what) {
  throw std::runtime_error(QStringLiteral("%1: %2")
                               .arg(what, QString::fromUtf8(sqlite3_errmsg(connection)))
                               .toStdString());
}

ConnectionHandle openFile(const QString& path, int flags) {
  sqlite3* raw = nullptr;
  const int result = sqlite3_open_v2(path.toUtf8().constData(), &raw, flags, nullptr);
  // Owned before the result is checked: sqlite3 usually hands back a connection even when opening
  // fails, and that one must be closed too. It stays open while fail() reads its message.
  ConnectionHandle connection(raw);
  if (result != SQLITE_OK) fail(raw, QStringLiteral("open ") + path);
  return connection;
}

// Compiles the first statement only; the null last argument drops any text after it.
StatementHandle prepare(sqlite3* connection, const QString& sql) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(connection, sql.toUtf8().constData(), -1, &raw, nullptr) != SQLITE_OK) {
    fail(connection, sql);
  }
  return StatementHandle(raw);
}

void bind(sqlite3_stmt* statement, const QVariantList& parameters) {
  for (int index = 0; index < parameters.size(); ++index) {
    const QVariant& value = parameters[index];
    // sqlite3 numbers parameters from 1: the list's element 0 goes to the first placeholder.
    const int position = index + 1;
    switch (value.typeId()) {
      case QMetaType::Int:
      case QMetaType::LongLong:
      case QMetaType::UInt:
        sqlite3_bind_int64(statement, position, value.toLongLong());
        break;
      case QMetaType::Double:
        sqlite3_bind_double(statement, position, value.toDouble());
        break;
      default:
        if (value.isNull()) {
          sqlite3_bind_null(statement, position);
        } else {
          const QByteArray text = value.toString().toUtf8();
          // SQLITE_TRANSIENT makes sqlite3 take its own copy, since `text` is gone before the
          // statement is stepped.
          sqlite3_bind_text(statement, position, text.constData(), text.size(), SQLITE_TRANSIENT);
        }
    }
  }
}

QVariant columnValue(sqlite3_stmt* statement, int column) {
  switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
      return QVariant::fromValue<qint64>(sqlite3_column_int64(statement, column));
    case SQLITE_FLOAT:
      return sqlite3_column_double(statement, column);
    case SQLITE_NULL:
      return {};
    default:
      return QString::fromUtf8(
          reinterpret_cast<const char*>(sqlite3_column_text(statement, column)));
  }
}

QVariant columnText(sqlite3_stmt* statement, int column) {
  // The type is asked before the text, because reading the text may convert the value and change
  // the type reported.
  if (sqlite3_column_type(statement, column) == SQLITE_NULL) return {};
  return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, column)));
}

}  // namespace

void SqliteFile::create() const {
  openFile(path_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
}

void SqliteFile::execute(const QString& sql) const {
  // Without the create flag, a missing file throws here instead of quietly becoming an empty
  // database.
  ConnectionHandle connection = openFile(path_, SQLITE_OPEN_READWRITE);
  char* message = nullptr;
  if (sqlite3_exec(connection.get(), sql.toUtf8().constData(), nullptr, nullptr, &message) !=
      SQLITE_OK) {
    // The message is sqlite3's allocation: it is copied, then freed before the throw. Statements
    // ahead of the failing one keep their effect unless `sql` opened a transaction.
    const QString text = QString::fromUtf8(message);
    sqlite3_free(message);
    throw std::runtime_error((sql + QStringLiteral(": ") + text).toStdString());
  }
}

void SqliteFile::execute(const QString& sql, const QVariantList& parameters) const {
  ConnectionHandle connection = openFile(path_, SQLITE_OPEN_READWRITE);
  StatementHandle statement = prepare(connection.get(), sql);
  bind(statement.get(), parameters);
  // A statement that yields a row counts as failed here too; queries belong in scalar() or
  // textRows().
  if (sqlite3_step(statement.get()) != SQLITE_DONE) fail(connection.get(), sql);
}

QVariant SqliteFile::scalar(const QString& sql) const {
  ConnectionHandle connection = openFile(path_, SQLITE_OPEN_READONLY);
  StatementHandle statement = prepare(connection.get(), sql);
  const int result = sqlite3_step(statement.get());
  if (result == SQLITE_DONE) return {};
  if (result != SQLITE_ROW) fail(connection.get(), sql);
  return columnValue(statement.get(), 0);
}

QList<QVariantList> SqliteFile::textRows(const QString& sql, const QVariantList& parameters) const {
  ConnectionHandle connection = openFile(path_, SQLITE_OPEN_READONLY);
  StatementHandle statement = prepare(connection.get(), sql);
  bind(statement.get(), parameters);
  QList<QVariantList> rows;
  int result;
  while ((result = sqlite3_step(statement.get())) == SQLITE_ROW) {
    QVariantList row;
    const int columns = sqlite3_column_count(statement.get());
    for (int column = 0; column < columns; ++column) row << columnText(statement.get(), column);
    rows << row;
  }
  // The loop ends on an error as well as on the last row; only SQLITE_DONE means that the rows are
  // complete.
  if (result != SQLITE_DONE) fail(connection.get(), sql);
  return rows;
}

// Doubles the quotes inside the name, so that they do not end it: a"b becomes "a""b".
QString quotedIdentifier(const QString& name) {
  QString doubled = name;
  doubled.replace(QLatin1Char('"'), QStringLiteral("\"\""));
  return QLatin1Char('"') + doubled + QLatin1Char('"');
}

}  // namespace test_support
