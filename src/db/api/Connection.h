#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

#include "Cursor.h"

namespace db {

// A parameter bound to a "?" marker of a command, in marker order. Integers are bound as 32-bit
// values when `type` says so.
struct CommandParameter {
  enum class Type { Unknown, Integer, LargeInt, Float, Text, DateTime };
  QString name;
  Type type = Type::Unknown;
  QVariant value;  // a null QVariant binds null
};

// One open database. Every failure throws core::EOleException with the engine's text, trailing
// punctuation removed.
class Connection {
 public:
  virtual ~Connection() = default;

  // Every row of a table, in the order of its primary key (SQLite: of its rowid or key). Only the
  // table's columns that `columns` names (without regard to letter case) are read, and its key,
  // which writes rows back: a column nobody binds, such as a large picture, is never read. A name
  // the table lacks is left out, for whoever binds it to report. Every column when `columns` is
  // empty, or when it names none of them.
  virtual std::unique_ptr<Cursor> openTable(const QString& tableName,
                                            const QStringList& columns) = 0;
  std::unique_ptr<Cursor> openTable(const QString& tableName) { return openTable(tableName, {}); }
  // A text command with "?" markers and their values.
  virtual std::unique_ptr<Cursor> openCommand(const QString& text,
                                              const std::vector<CommandParameter>& parameters) = 0;
  // Hands a command text to the engine to be checked, as a provider prepares it; throws when the
  // engine rejects it. Nothing is run.
  virtual void prepare(const QString& text) = 0;
};

// Opens the database a connection string names, for example
// "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=.\Northwind.mdb;Persist Security Info=False".
// Existing files only, read and write, never locking other processes out; a file is never
// created. A missing file fails with "Could not find file '<absolute path>'", a file that is not a
// database with "Unrecognized database format '<absolute path>'".
std::unique_ptr<Connection> OpenConnection(const QString& connectionString);

// The database layer is made ready once at start-up and shut down at exit. Ready() tells whether
// making it ready succeeded.
bool InitializeDatabaseLayer();
void ShutdownDatabaseLayer();
bool DatabaseLayerReady();

}  // namespace db
