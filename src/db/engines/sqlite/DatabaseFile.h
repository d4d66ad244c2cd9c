#pragma once

#include <QString>

#include "SqliteHandles.h"

namespace db::sqlite {

// The largest text or blob this program reads from a file or writes to it, in bytes; also the
// largest row it changes. No window shows more of a value than this; a larger one in a file made
// elsewhere is refused by SQLite itself before it is read into memory (see TooBigMessage()), so
// that reading one value never takes more than a few times this.
constexpr int kLargestValueBytes = 16 * 1024 * 1024;

// The message for a statement that met a value larger than kLargestValueBytes, with SQLite's own
// text (`engineText`) at its end.
QString TooBigMessage(const QString& engineText);

// An SQLite database file opened for this program.
struct OpenedDatabase {
  DatabaseHandle handle;
  bool readOnly = false;  // the file cannot be written: rows can be read but never changed
};

// The absolute path of a data source named relative to the working folder, "\" read as "/".
QString AbsoluteDataSourcePath(const QString& dataSource);

// Opens an existing SQLite file, read and write when the file allows it, read-only otherwise.
// Never creates a file and never locks other processes out. The foreign keys the file declares
// are enforced on the connection, and a double-quoted word is a name there, never a text. Fails
// with "Could not find file '<path>'" when there is no such file and "Unrecognized database format
// '<path>'" when the file is not an SQLite database.
OpenedDatabase OpenDatabaseFile(const QString& absolutePath);

// A second connection to a file already opened, for reading only: a fetch on a thread of its own
// reads through it. Double quotes are names only and values bounded, as on the first connection.
// Fails with SQLite's text.
DatabaseHandle OpenDatabaseForReading(const QString& absolutePath);

}  // namespace db::sqlite
