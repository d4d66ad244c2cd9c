// Chooses the engine that serves a connection string.
#include "db/api/Connection.h"
#include "db/api/ConnectionString.h"
#include "db/api/DatabaseError.h"
#include "postgres/PostgresConnection.h"
#include "sqlite/DatabaseFile.h"
#include "sqlite/SqliteConnection.h"

namespace db {
namespace {

// The provider the program's connection string names; the embedded SQLite engine serves it.
bool ServedBySqlite(const QString& provider) {
  return provider.compare(QLatin1String("Microsoft.Jet.OLEDB.4.0"), Qt::CaseInsensitive) == 0;
}

bool ServedByPostgres(const QString& provider) {
  return provider.compare(QLatin1String("PostgreSQL"), Qt::CaseInsensitive) == 0;
}

}  // namespace

// Picks the engine by the Provider setting, compared without regard to letter case, and returns a
// connection the caller owns.
std::unique_ptr<Connection> OpenConnection(const QString& connectionString) {
  const ConnectionString settings(connectionString);
  if (ServedByPostgres(settings.value(QStringLiteral("Provider")))) {
    return postgres::OpenPostgresConnection(settings);
  }
  // A missing Provider reads as empty text, matches neither name and is refused here too, before a
  // path is worked out.
  if (!ServedBySqlite(settings.value(QStringLiteral("Provider")))) {
    ThrowDatabaseError(
        QStringLiteral("Provider cannot be found. It may not be properly installed."));
  }
  // Only the embedded engine reads Data Source here; the PostgreSQL branch was given all the
  // settings and has already returned.
  const QString path =
      sqlite::AbsoluteDataSourcePath(settings.value(QStringLiteral("Data Source")));
  sqlite::OpenedDatabase opened = sqlite::OpenDatabaseFile(path);
  // The handle is passed on as an rvalue, so opened.handle must not be relied on afterwards.
  return std::make_unique<sqlite::SqliteConnection>(std::move(opened.handle), opened.readOnly);
}

}  // namespace db
