#include "DatabaseFile.h"

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "ObservedWaits.h"
#include "SqliteError.h"
#include "db/api/DatabaseError.h"

namespace db::sqlite {
namespace {

// SQLite opens any file, even an empty one, and only fails on the first read; the header is the
// reliable sign of a database.
bool HasDatabaseHeader(const QString& path) {
  static constexpr char kHeader[] = "SQLite format 3";  // 16 bytes with its terminating zero
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  const QByteArray start = file.read(sizeof kHeader);
  return start == QByteArray(kHeader, sizeof kHeader);
}

// Root may write any file, so the permission bits are asked too: a file that nobody may write
// is opened read-only even then.
bool FileIsWritable(const QString& path) {
  const QByteArray encoded = QFile::encodeName(path);
  if (access(encoded.constData(), W_OK) != 0) return false;
  constexpr QFileDevice::Permissions kAnyWrite =
      QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
  return (QFileInfo(path).permissions() & kAnyWrite) != 0;
}

[[noreturn]] void ThrowUnrecognizedFormat(const QString& path) {
  ThrowDatabaseError(QStringLiteral("Unrecognized database format '%1'.").arg(path));
}

// Reads the schema once so that a damaged file fails now rather than at the first command.
void CheckSchemaReadable(sqlite3* database, const QString& path) {
  const int result =
      sqlite3_exec(database, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr);
  if (result == SQLITE_NOTADB) ThrowUnrecognizedFormat(path);
  if (result != SQLITE_OK) ThrowDatabaseError(database);
}

// SQLite keeps a declared relationship (REFERENCES, ON DELETE CASCADE) only on connections that
// ask for it; without this a line could name an order that does not exist.
void EnforceForeignKeys(sqlite3* database) {
  if (sqlite3_exec(database, "PRAGMA foreign_keys = ON", nullptr, nullptr, nullptr) != SQLITE_OK) {
    ThrowDatabaseError(database);
  }
}

// Left on, SQLite reads a double-quoted name that no column has as a text: a column another
// program dropped would then read as its own name in every row, and be compared as that in a row
// change's checks, instead of failing with "no such column".
void ReadDoubleQuotesAsNamesOnly(sqlite3* database) {
  if (sqlite3_db_config(database, SQLITE_DBCONFIG_DQS_DML, 0, nullptr) != SQLITE_OK) {
    ThrowDatabaseError(database);
  }
}

// A file may come from someone else: its schema (triggers, views, generated columns) runs only
// what is safe in any file, and nothing in it may write the schema itself or turn off the
// journal that keeps a change whole.
void DistrustTheSchema(sqlite3* database) {
  if (sqlite3_db_config(database, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr) != SQLITE_OK ||
      sqlite3_db_config(database, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr) != SQLITE_OK) {
    ThrowDatabaseError(database);
  }
}

// SQLite checks the limit before it reads a value or builds a row, so that a cell of a gigabyte in
// a file from someone else fails its statement at once instead of being read into memory.
void BoundTheValues(sqlite3* database) {
  sqlite3_limit(database, SQLITE_LIMIT_LENGTH, kLargestValueBytes);
}

}  // namespace

QString TooBigMessage(const QString& engineText) {
  return QStringLiteral(
             "The database file holds a value or a row larger than the %1 MB this program reads or "
             "writes: its row can be neither shown nor changed here, and nothing was stored (%2)")
      .arg(kLargestValueBytes / (1024 * 1024))
      .arg(engineText);
}

QString AbsoluteDataSourcePath(const QString& dataSource) {
  QString path = dataSource;
  path.replace(u'\\', u'/');
  return QDir::cleanPath(QDir::current().absoluteFilePath(path));
}

OpenedDatabase OpenDatabaseFile(const QString& absolutePath) {
  const QFileInfo info(absolutePath);
  if (!info.exists() || info.isDir()) {
    ThrowDatabaseError(QStringLiteral("Could not find file '%1'.").arg(absolutePath));
  }
  if (!HasDatabaseHeader(absolutePath)) ThrowUnrecognizedFormat(absolutePath);

  OpenedDatabase opened;
  opened.readOnly = !FileIsWritable(absolutePath);
  const int access = opened.readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
  sqlite3* raw = nullptr;
  const int result = sqlite3_open_v2(QFile::encodeName(absolutePath).constData(), &raw,
                                     access | SQLITE_OPEN_NOMUTEX, nullptr);
  opened.handle.reset(raw);  // owned even when the open failed, as SQLite asks
  if (result != SQLITE_OK) {
    if (!raw) ThrowDatabaseError(QString::fromUtf8(sqlite3_errstr(result)));
    ThrowDatabaseError(raw);
  }
  ObserveWaits(raw);
  // Reading the schema of a file from someone else may take long: the windows are told meanwhile,
  // and the wait can be stopped.
  const ObservedRequest request;
  BoundTheValues(raw);
  DistrustTheSchema(raw);
  CheckSchemaReadable(raw, absolutePath);
  EnforceForeignKeys(raw);
  ReadDoubleQuotesAsNamesOnly(raw);
  if (sqlite3_db_readonly(raw, "main") == 1) opened.readOnly = true;
  return opened;
}

DatabaseHandle OpenDatabaseForReading(const QString& absolutePath) {
  sqlite3* raw = nullptr;
  const int result = sqlite3_open_v2(QFile::encodeName(absolutePath).constData(), &raw,
                                     SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
  DatabaseHandle handle(raw);
  if (result != SQLITE_OK) {
    if (!raw) ThrowDatabaseError(QString::fromUtf8(sqlite3_errstr(result)));
    ThrowDatabaseError(raw);
  }
  // On the fetch's own thread, which no window waits for.
  sqlite3_busy_timeout(raw, kOthersLockLimitMilliseconds);
  BoundTheValues(raw);
  DistrustTheSchema(raw);
  ReadDoubleQuotesAsNamesOnly(raw);
  return handle;
}

}  // namespace db::sqlite
