#pragma once

#include "SqliteHandles.h"
#include "db/api/Connection.h"

namespace db::sqlite {

// A connection to one SQLite file. Cursors share the database handle, so one that outlives its
// connection still works.
class SqliteConnection : public Connection {
 public:
  SqliteConnection(DatabaseHandle database, bool readOnly);

  using Connection::openTable;
  std::unique_ptr<Cursor> openTable(const QString& tableName, const QStringList& columns) override;
  std::unique_ptr<Cursor> openCommand(const QString& text,
                                      const std::vector<CommandParameter>& parameters) override;
  void prepare(const QString& text) override;

 private:
  SharedDatabase database_;
  bool readOnly_;  // the file cannot be written
};

}  // namespace db::sqlite
