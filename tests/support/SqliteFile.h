#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <utility>

namespace test_support {

// A SQLite database file reached through raw sqlite3 connections of its own, so that a test can
// build its tables and check what the program's data layer really stored. A raw connection is
// opened for each call and closed right after, so it never holds a lock while the program works
// on the file. Every failure throws std::runtime_error with the engine's text, which fails the
// test that caused it.
class SqliteFile {
 public:
  explicit SqliteFile(QString path) : path_(std::move(path)) {}

  const QString& path() const { return path_; }

  // Makes the file, empty, when it is not there yet.
  void create() const;
  // Runs one or more statements without parameters.
  void execute(const QString& sql) const;
  // Runs one statement with `parameters` bound in order: integers as integers, doubles as
  // doubles, null as null, anything else as text.
  void execute(const QString& sql, const QVariantList& parameters) const;
  // The first column of the first row, by its stored type (qint64, double or QString); a null
  // QVariant when there is no row or the value is null.
  QVariant scalar(const QString& sql) const;
  // Every row of a query with `parameters` bound as for execute(), each column as the engine's own
  // text of it, or a null QVariant for null.
  QList<QVariantList> textRows(const QString& sql, const QVariantList& parameters = {}) const;

 private:
  QString path_;
};

// Quotes a table or column name for SQL.
QString quotedIdentifier(const QString& name);

}  // namespace test_support
