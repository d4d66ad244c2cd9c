#pragma once

#include <sqlite3.h>

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

#include "GoogleTestSupport.h"
#include "core/Exception.h"
#include "db/api/Connection.h"

// A real SQLite file in a fresh temporary folder, with a raw handle of its own that plays the
// part of another program using the same file.
class TestDatabase {
 public:
  TestDatabase();
  ~TestDatabase();

  QString path() const { return path_; }
  QString folder() const { return folder_.path(); }
  QString connectionString() const;

  // Runs statements on the raw handle; fails the test when SQLite rejects them.
  void execute(const QString& sql);
  // The first column of the first row of a query on the raw handle, as text ("NULL" for null).
  QString queryText(const QString& sql);
  sqlite3* raw() const { return raw_; }

  std::unique_ptr<db::Connection> connect() const;

 private:
  QTemporaryDir folder_;
  QString path_;
  sqlite3* raw_ = nullptr;
};

// The message of the core::EOleException that `action` throws, or "(no exception)".
template <typename Action>
QString DatabaseMessageOf(Action&& action) {
  try {
    action();
  } catch (const core::EOleException& failure) {
    return failure.Message();
  }
  return QStringLiteral("(no exception)");
}
