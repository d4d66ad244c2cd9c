#include "NorthwindFolder.h"

#include <sqlite3.h>

#include <QDir>
#include <memory>
#include <stdexcept>

namespace app_test {

namespace {

struct ConnectionCloser {
  void operator()(sqlite3* connection) const { sqlite3_close(connection); }
};
struct StatementFinalizer {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using ConnectionHandle = std::unique_ptr<sqlite3, ConnectionCloser>;
using StatementHandle = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

[[noreturn]] void fail(sqlite3* connection, const QString& what) {
  throw std::runtime_error(QStringLiteral("%1: %2")
                               .arg(what, QString::fromUtf8(sqlite3_errmsg(connection)))
                               .toStdString());
}

ConnectionHandle openFile(const QString& path, int flags) {
  sqlite3* raw = nullptr;
  const int result = sqlite3_open_v2(path.toUtf8().constData(), &raw, flags, nullptr);
  ConnectionHandle connection(raw);
  if (result != SQLITE_OK) fail(raw, QStringLiteral("open ") + path);
  return connection;
}

StatementHandle prepare(sqlite3* connection, const QString& sql) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(connection, sql.toUtf8().constData(), -1, &raw, nullptr) != SQLITE_OK) {
    fail(connection, sql);
  }
  return StatementHandle(raw);
}

QString columnText(sqlite3_stmt* statement, int column) {
  if (sqlite3_column_type(statement, column) == SQLITE_NULL) return QStringLiteral("null");
  return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, column)));
}

// Three orders; prices and discounts are exact in binary so that their texts are unambiguous.
constexpr const char* schemaAndRows =
    "CREATE TABLE \"訂貨主檔\" (\"訂單號碼\" INTEGER PRIMARY KEY AUTOINCREMENT, "
    "\"客戶編號\" NVARCHAR(5), \"員工編號\" INTEGER, \"訂單日期\" DATETIME, \"要貨日期\" DATETIME, "
    "\"送貨日期\" DATETIME, \"送貨方式\" INTEGER, \"運費\" CURRENCY, \"收貨人\" NVARCHAR(40), "
    "\"送貨地址\" NVARCHAR(60), \"送貨城市\" NVARCHAR(15), \"送貨行政區\" NVARCHAR(15), "
    "\"送貨郵遞區號\" NVARCHAR(10), \"送貨國家地區\" NVARCHAR(15));"
    "CREATE TABLE \"訂貨明細\" (\"訂單號碼\" INTEGER NOT NULL, \"產品編號\" INTEGER NOT NULL, "
    "\"單價\" CURRENCY, \"數量\" SMALLINT, \"折扣\" SINGLE, "
    "PRIMARY KEY (\"訂單號碼\", \"產品編號\"));"
    "CREATE INDEX \"訂貨明細_訂單號碼\" ON \"訂貨明細\" (\"訂單號碼\");"
    "INSERT INTO \"訂貨主檔\" (\"客戶編號\", \"員工編號\", \"訂單日期\", \"運費\", \"收貨人\") "
    "VALUES ('VINET', 5, '1996-07-04', 32.5, '陳大文'), ('TOMSP', 6, '1996-07-05', 11.25, "
    "'林美玲'), ('HANAR', 4, '1996-07-08', 65, '張志明');"
    "INSERT INTO \"訂貨明細\" VALUES (1, 11, 14, 12, 0), (1, 42, 9.5, 10, 0), "
    "(1, 72, 34.75, 5, 0.25), (2, 14, 18.5, 9, 0.5);";

}  // namespace

NorthwindFolder::NorthwindFolder() {
  if (!folder_.isValid()) throw std::runtime_error("cannot make a temporary folder");
}

QString NorthwindFolder::databasePath() const {
  return QDir(folder_.path()).filePath(QStringLiteral("Northwind.mdb"));
}

void NorthwindFolder::makeDatabase() const {
  openFile(databasePath(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  execute(QString::fromUtf8(schemaAndRows));
}

void NorthwindFolder::execute(const QString& sql) const {
  ConnectionHandle connection = openFile(databasePath(), SQLITE_OPEN_READWRITE);
  char* message = nullptr;
  if (sqlite3_exec(connection.get(), sql.toUtf8().constData(), nullptr, nullptr, &message) !=
      SQLITE_OK) {
    const QString text = QString::fromUtf8(message);
    sqlite3_free(message);
    throw std::runtime_error((sql + QStringLiteral(": ") + text).toStdString());
  }
}

QVariant NorthwindFolder::scalar(const QString& sql) const {
  ConnectionHandle connection = openFile(databasePath(), SQLITE_OPEN_READONLY);
  StatementHandle statement = prepare(connection.get(), sql);
  const int result = sqlite3_step(statement.get());
  if (result == SQLITE_DONE) return {};
  if (result != SQLITE_ROW) fail(connection.get(), sql);
  if (sqlite3_column_type(statement.get(), 0) == SQLITE_NULL) return {};
  return columnText(statement.get(), 0);
}

QStringList NorthwindFolder::storedLines(int orderNumber) const {
  ConnectionHandle connection = openFile(databasePath(), SQLITE_OPEN_READONLY);
  StatementHandle statement =
      prepare(connection.get(),
              QStringLiteral("SELECT \"產品編號\", \"單價\", \"數量\", \"折扣\" FROM "
                             "\"訂貨明細\" WHERE \"訂單號碼\" = ? ORDER BY \"產品編號\""));
  sqlite3_bind_int(statement.get(), 1, orderNumber);
  QStringList lines;
  int result;
  while ((result = sqlite3_step(statement.get())) == SQLITE_ROW) {
    QStringList columns;
    for (int column = 0; column < 4; ++column) columns << columnText(statement.get(), column);
    lines << columns.join(QLatin1Char('|'));
  }
  if (result != SQLITE_DONE) fail(connection.get(), QStringLiteral("read order lines"));
  return lines;
}

}  // namespace app_test
