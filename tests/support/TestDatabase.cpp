#include "TestDatabase.h"

#include <sqlite3.h>

#include <memory>
#include <stdexcept>

namespace test_support {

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

QVariant columnValue(sqlite3_stmt* statement, int column) {
  switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
      return QVariant::fromValue<qint64>(sqlite3_column_int64(statement, column));
    case SQLITE_FLOAT:
      return sqlite3_column_double(statement, column);
    case SQLITE_NULL:
      return {};
    default:
      return QString::fromUtf8(
          reinterpret_cast<const char*>(sqlite3_column_text(statement, column)));
  }
}

QString quotedIdentifier(const QString& name) {
  QString doubled = name;
  doubled.replace(QLatin1Char('"'), QStringLiteral("\"\""));
  return QLatin1Char('"') + doubled + QLatin1Char('"');
}

}  // namespace

TestDatabase::TestDatabase() : path_(folder_.filePath(QStringLiteral("orders.mdb"))) {
  if (!folder_.isValid()) throw std::runtime_error("cannot make a temporary folder");
  openFile(path_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
}

QString TestDatabase::connectionString() const {
  return QStringLiteral(
             "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=%1;Persist Security Info=False")
      .arg(path_);
}

void TestDatabase::execute(const QString& sql) const {
  ConnectionHandle connection = openFile(path_, SQLITE_OPEN_READWRITE);
  char* message = nullptr;
  if (sqlite3_exec(connection.get(), sql.toUtf8().constData(), nullptr, nullptr, &message) !=
      SQLITE_OK) {
    const QString text = QString::fromUtf8(message);
    sqlite3_free(message);
    throw std::runtime_error((sql + QStringLiteral(": ") + text).toStdString());
  }
}

QVariant TestDatabase::scalar(const QString& sql) const {
  ConnectionHandle connection = openFile(path_, SQLITE_OPEN_READONLY);
  StatementHandle statement = prepare(connection.get(), sql);
  const int result = sqlite3_step(statement.get());
  if (result == SQLITE_DONE) return {};
  if (result != SQLITE_ROW) fail(connection.get(), sql);
  return columnValue(statement.get(), 0);
}

int TestDatabase::rowCount(const QString& tableName) const {
  return scalar(QStringLiteral("SELECT count(*) FROM ") + quotedIdentifier(tableName)).toInt();
}

void TestDatabase::createOrdersTable(int orderCount) const {
  execute(QStringLiteral(
      "CREATE TABLE \"訂貨主檔\" (\"訂單號碼\" INTEGER PRIMARY KEY AUTOINCREMENT, "
      "\"客戶編號\" NVARCHAR(5), \"員工編號\" INTEGER, \"訂單日期\" DATETIME, "
      "\"要貨日期\" DATETIME, \"送貨日期\" DATETIME, \"送貨方式\" INTEGER, \"運費\" CURRENCY, "
      "\"收貨人\" NVARCHAR(40), \"送貨地址\" NVARCHAR(60), \"送貨城市\" NVARCHAR(15), "
      "\"送貨行政區\" NVARCHAR(15), \"送貨郵遞區號\" NVARCHAR(10), \"送貨國家地區\" "
      "NVARCHAR(15))"));
  if (orderCount <= 0) return;
  // One statement for every row keeps large tables quick to make.
  execute(QStringLiteral(
              "WITH RECURSIVE counter(number) AS (SELECT 1 UNION ALL SELECT number + 1 FROM "
              "counter WHERE number < %1) "
              "INSERT INTO \"訂貨主檔\" (\"客戶編號\", \"員工編號\", \"訂單日期\", \"要貨日期\", "
              "\"送貨方式\", \"運費\", \"收貨人\", \"送貨地址\", \"送貨城市\", \"送貨行政區\", "
              "\"送貨郵遞區號\", \"送貨國家地區\") "
              "SELECT printf('C%04d', number), number % 9 + 1, '1996-07-04', "
              "'1996-08-01 10:30:00', number % 3 + 1, number * 1.25, '王小明' || number, "
              "'中山路 ' || number || ' 號', '台北市', '中正區', '100', '台灣' FROM counter")
              .arg(orderCount));
}

void TestDatabase::createOrdersView(const QString& viewName) const {
  execute(QStringLiteral("CREATE VIEW %1 AS SELECT * FROM \"訂貨主檔\"")
              .arg(quotedIdentifier(viewName)));
}

void TestDatabase::createOrderDetailsTable() const {
  execute(QStringLiteral(
      "CREATE TABLE \"訂貨明細\" (\"訂單號碼\" INTEGER NOT NULL, \"產品編號\" INTEGER NOT NULL, "
      "\"單價\" CURRENCY, \"數量\" SMALLINT, \"折扣\" SINGLE, "
      "PRIMARY KEY (\"訂單號碼\", \"產品編號\"))"));
}

void TestDatabase::addOrderLine(int orderNumber, int productNumber, const QString& unitPrice,
                                int quantity, double discount) const {
  ConnectionHandle connection = openFile(path_, SQLITE_OPEN_READWRITE);
  StatementHandle statement =
      prepare(connection.get(), QStringLiteral("INSERT INTO \"訂貨明細\" VALUES (?, ?, ?, ?, ?)"));
  sqlite3_bind_int(statement.get(), 1, orderNumber);
  sqlite3_bind_int(statement.get(), 2, productNumber);
  const QByteArray price = unitPrice.toUtf8();
  // Bound as text, the column's numeric affinity stores it as an exact number where it can.
  sqlite3_bind_text(statement.get(), 3, price.constData(), price.size(), SQLITE_TRANSIENT);
  sqlite3_bind_int(statement.get(), 4, quantity);
  sqlite3_bind_double(statement.get(), 5, static_cast<double>(static_cast<float>(discount)));
  if (sqlite3_step(statement.get()) != SQLITE_DONE) fail(connection.get(), "insert order line");
}

}  // namespace test_support
