/*
 * Creates a SQLite file in a temporary folder and keeps a raw handle on it, through which tests
 * prepare and inspect data while connections from connect() open the same file by its path. A
 * SQLite error here is recorded as a non-fatal failure, so the calling test carries on.
 */
#include "TestDatabase.h"

#include <gtest/gtest.h>

#include <QFile>

TestDatabase::TestDatabase() : path_(folder_.filePath(QStringLiteral("orders.db"))) {
  const int result = sqlite3_open_v2(QFile::encodeName(path_).constData(), &raw_,
                                     SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  EXPECT_EQ(result, SQLITE_OK);
  execute(QStringLiteral("PRAGMA user_version = 1"));  // writes the header: a real database file
}

TestDatabase::~TestDatabase() {
  // This runs before the members are destroyed, so the handle is closed before the temporary
  // folder is removed.
  sqlite3_close_v2(raw_);
}

QString TestDatabase::connectionString() const {
  return QStringLiteral(
             "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=%1;Persist Security Info=False")
      .arg(path_);
}

void TestDatabase::execute(const QString& sql) {
  char* error = nullptr;
  const int result = sqlite3_exec(raw_, sql.toUtf8().constData(), nullptr, nullptr, &error);
  EXPECT_EQ(result, SQLITE_OK) << (error ? error : "") << " in " << sql.toStdString();
  sqlite3_free(error);
}

QString TestDatabase::queryText(const QString& sql) {
  sqlite3_stmt* statement = nullptr;
  EXPECT_EQ(sqlite3_prepare_v2(raw_, sql.toUtf8().constData(), -1, &statement, nullptr), SQLITE_OK)
      << sqlite3_errmsg(raw_);
  // Stays the answer when there is no row or the query could not be prepared, which keeps both
  // apart from "NULL".
  QString text = QStringLiteral("(no row)");
  if (statement && sqlite3_step(statement) == SQLITE_ROW) {
    text =
        sqlite3_column_type(statement, 0) == SQLITE_NULL
            ? QStringLiteral("NULL")
            : QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
  }
  // The text is already copied into a QString; finalizing ends the life of SQLite's own buffer.
  sqlite3_finalize(statement);
  return text;
}

std::unique_ptr<db::Connection> TestDatabase::connect() const {
  return db::OpenConnection(connectionString());
}
