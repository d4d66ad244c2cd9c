/*
 * Prepares a database with the sample tool, sets its orders to version 0 and reads them back
 * without going through the data layer under test. `server_` doubles as the engine switch: it is
 * set for PostgreSQL and null for SQLite, and the methods branch on it. Both engines' rows are
 * reduced to lists of text that OrderOf turns into a StoredOrder, so the checks compare the same
 * form whichever engine ran.
 */
#include "StoredOrders.h"

#include <libpq-fe.h>

#include <QProcess>
#include <stdexcept>

#include "SqliteFile.h"
#include "TestServer.h"

namespace {

// OrderOf reads these columns by position, so the two must change together. No ordering is asked
// for, because the rows end up in a map sorted by order number.
const QString kStoredOrdersQuery = QStringLiteral(
    "SELECT \"訂單號碼\", \"員工編號\", \"運費\", \"收貨人\", \"送貨地址\", \"訂單日期\" "
    "FROM \"訂貨主檔\"");

StoredOrder OrderOf(const QStringList& row) {
  StoredOrder order;
  // Qt's conversions give 0 for text that is not a number, without an error.
  order.orderNumber = row.at(0).toLongLong();
  order.employeeNumber = row.at(1).toLongLong();
  order.freight = row.at(2).toDouble();
  order.shipName = row.at(3);
  order.shipAddress = row.at(4);
  order.orderDate = row.at(5);
  return order;
}

void RunSampleTool(const QString& sampleTool, const QStringList& target, int orderCount) {
  QProcess tool;
  tool.start(sampleTool,
             target + QStringList{QStringLiteral("--orders"), QString::number(orderCount)});
  // The wait comes first because the exit status and code mean something only once the tool has
  // ended. A tool that cannot start or runs past two minutes makes the wait return false, and so
  // throws as well.
  if (!tool.waitForFinished(120000) || tool.exitStatus() != QProcess::NormalExit ||
      tool.exitCode() != 0) {
    throw std::runtime_error("the sample tool failed: " +
                             tool.readAllStandardError().toStdString());
  }
}

std::map<qint64, StoredOrder> ServerOrders(const test_support::TestServer& server) {
  PGresult* result = PQexec(server.raw(), kStoredOrdersQuery.toUtf8().constData());
  if (PQresultStatus(result) != PGRES_TUPLES_OK) {
    // The message lives inside the result, so it is copied before PQclear frees it.
    const std::string message = PQresultErrorMessage(result);
    PQclear(result);
    throw std::runtime_error("the stored orders cannot be read: " + message);
  }
  std::map<qint64, StoredOrder> orders;
  for (int row = 0; row < PQntuples(result); ++row) {
    QStringList values;
    for (int column = 0; column < PQnfields(result); ++column) {
      // libpq returns an empty string for a null, so nulls arrive here as empty text.
      values.append(QString::fromUtf8(PQgetvalue(result, row, column)));
    }
    const StoredOrder order = OrderOf(values);
    orders.emplace(order.orderNumber, order);
  }
  PQclear(result);
  return orders;
}

}  // namespace

StressDatabase::StressDatabase(Engine engine, const QString& sampleTool, int orderCount)
    : engine_(engine) {
  if (engine == Engine::Postgres) {
    server_ = std::make_unique<test_support::TestServer>();
    RunSampleTool(sampleTool, {QStringLiteral("--postgres"), server_->conninfo()}, orderCount);
    // Without a WHERE clause this reaches every order. It has to follow the sample tool, which
    // fills the table.
    server_->execute(QStringLiteral("UPDATE \"訂貨主檔\" SET ") + VersionAssignments(0));
    return;
  }
  // The file is an SQLite database despite its extension, and it lies in the temporary folder,
  // which QTemporaryDir removes on destruction.
  path_ = folder_.filePath(QStringLiteral("Northwind.mdb"));
  RunSampleTool(sampleTool, {QStringLiteral("--output"), path_}, orderCount);
  test_support::SqliteFile(path_).execute(QStringLiteral("UPDATE \"訂貨主檔\" SET ") +
                                          VersionAssignments(0));
}

// Defined here because the header only forward-declares TestServer, and unique_ptr needs the
// complete type to delete it.
StressDatabase::~StressDatabase() = default;

QString StressDatabase::connectionString(const QString& applicationName) const {
  if (server_) {
    // The name is added to the connection settings inside the quoted data source; endSessionsOf
    // later finds the sessions by that same name. SQLite has no sessions to name, so the other
    // branch ignores it.
    return QStringLiteral("Provider=PostgreSQL;Data Source=\"%1 application_name=%2\"")
        .arg(server_->conninfo(), applicationName);
  }
  return QStringLiteral(
             "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=%1;Persist Security Info=False")
      .arg(path_);
}

std::map<qint64, StoredOrder> StressDatabase::storedOrders() const {
  if (server_) return ServerOrders(*server_);
  // The file is opened anew on each call, so the read does not depend on a connection kept from
  // before.
  const test_support::SqliteFile file(path_);
  std::map<qint64, StoredOrder> orders;
  for (const QVariantList& row : file.textRows(kStoredOrdersQuery)) {
    QStringList values;
    for (const QVariant& value : row) values.append(value.toString());
    const StoredOrder order = OrderOf(values);
    orders.emplace(order.orderNumber, order);
  }
  return orders;
}

QString StressDatabase::integrityCheck() const {
  if (server_) return QStringLiteral("ok");
  const test_support::SqliteFile file(path_);
  // A change cut short leaves a journal that the next writer rolls back, as any program opening
  // the file would; a read-only check could not.
  file.execute(QStringLiteral("BEGIN IMMEDIATE; COMMIT"));
  // For a sound file SQLite's integrity_check yields the single row "ok" and foreign_key_check
  // yields none, so the joined text is exactly "ok". A dangling reference adds a line after it,
  // and the result no longer equals "ok".
  QStringList problems;
  for (const QVariantList& row : file.textRows(QStringLiteral("PRAGMA integrity_check")))
    problems.append(row.at(0).toString());
  // A deleted order takes its lines with it, or nothing happened: a line never outlives its order.
  for (const QVariantList& row : file.textRows(QStringLiteral("PRAGMA foreign_key_check")))
    problems.append(QStringLiteral("row %1 of %2 refers to a missing row of %3")
                        .arg(row.at(1).toString(), row.at(0).toString(), row.at(2).toString()));
  return problems.join(QLatin1Char('\n'));
}

// Does nothing on SQLite, where no server holds sessions.
void StressDatabase::endSessionsOf(const QString& applicationName) const {
  if (server_) server_->terminateSessions(applicationName);
}

// The match is exact and case-sensitive; any other name throws.
Engine EngineNamed(const QString& name) {
  if (name == QStringLiteral("postgres")) return Engine::Postgres;
  if (name == QStringLiteral("sqlite")) return Engine::Sqlite;
  throw std::runtime_error("unknown engine: " + name.toStdString());
}

// The inverse of EngineNamed, so that a test can hand its engine to a child process on the command
// line.
QString EngineArgument(Engine engine) {
  return engine == Engine::Postgres ? QStringLiteral("postgres") : QStringLiteral("sqlite");
}
