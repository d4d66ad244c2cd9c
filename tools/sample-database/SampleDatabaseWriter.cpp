#include "SampleDatabaseWriter.h"

#include <sqlite3.h>

#include <QFile>
#include <memory>
#include <stdexcept>
#include <string>

#include "SampleGenerator.h"
#include "db/engines/sqlite/SqliteHandles.h"

namespace {

// Declared so that the program's database layer describes each column as its fields expect, and
// so that the database keeps its own rules: a line belongs to an existing order and goes with it,
// and its price, quantity and discount stay in range. The checks name their columns unquoted:
// SQLite's message for a refused check quotes the rule's text, but only up to a leading quote.
constexpr const char* kSchema =
    "CREATE TABLE \"訂貨主檔\" (\"訂單號碼\" INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL, "
    "\"客戶編號\" NVARCHAR(5), \"員工編號\" INTEGER, \"訂單日期\" DATETIME, \"要貨日期\" DATETIME, "
    "\"送貨日期\" DATETIME, \"送貨方式\" INTEGER, \"運費\" CURRENCY, \"收貨人\" NVARCHAR(40), "
    "\"送貨地址\" NVARCHAR(60), \"送貨城市\" NVARCHAR(15), \"送貨行政區\" NVARCHAR(15), "
    "\"送貨郵遞區號\" NVARCHAR(10), \"送貨國家地區\" NVARCHAR(15));"
    "CREATE TABLE \"訂貨明細\" ("
    "\"訂單號碼\" INTEGER NOT NULL REFERENCES \"訂貨主檔\" (\"訂單號碼\") ON DELETE CASCADE, "
    "\"產品編號\" INTEGER NOT NULL, \"單價\" CURRENCY CHECK (單價 >= 0), "
    "\"數量\" SMALLINT CHECK (數量 > 0), \"折扣\" SINGLE CHECK (折扣 BETWEEN 0 AND 1), "
    "PRIMARY KEY (\"訂單號碼\", \"產品編號\"));"
    // The database numbers the orders from 10248 on.
    "INSERT INTO sqlite_sequence (name, seq) VALUES ('訂貨主檔', 10247);";

// Made once the lines are in: one sort instead of an index updated at every line.
constexpr const char* kLineIndex =
    "CREATE INDEX \"訂貨明細_訂單號碼\" ON \"訂貨明細\" (\"訂單號碼\")";

constexpr const char* kInsertOrder =
    "INSERT INTO \"訂貨主檔\" (\"客戶編號\", \"員工編號\", \"訂單日期\", \"要貨日期\", "
    "\"送貨日期\", "
    "\"送貨方式\", \"運費\", \"收貨人\", \"送貨地址\", \"送貨城市\", \"送貨行政區\", "
    "\"送貨郵遞區號\", \"送貨國家地區\") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";

constexpr const char* kInsertLine =
    "INSERT INTO \"訂貨明細\" (\"訂單號碼\", \"產品編號\", \"單價\", \"數量\", \"折扣\") "
    "VALUES (?, ?, ?, ?, ?)";

using Database = db::sqlite::DatabaseHandle;
using Statement = db::sqlite::StatementHandle;

[[noreturn]] void Fail(sqlite3* database) {
  throw std::runtime_error(sqlite3_errmsg(database));
}

void Execute(sqlite3* database, const char* sql) {
  if (sqlite3_exec(database, sql, nullptr, nullptr, nullptr) != SQLITE_OK) Fail(database);
}

Statement Prepare(sqlite3* database, const char* sql) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(database, sql, -1, &statement, nullptr) != SQLITE_OK) Fail(database);
  return Statement(statement);
}

void Step(sqlite3_stmt* statement) {
  if (sqlite3_step(statement) != SQLITE_DONE) Fail(sqlite3_db_handle(statement));
  sqlite3_reset(statement);
}

void BindText(sqlite3_stmt* statement, int index, const QByteArray& text) {
  if (text.isNull()) {
    sqlite3_bind_null(statement, index);
  } else {
    sqlite3_bind_text(statement, index, text.constData(), static_cast<int>(text.size()),
                      SQLITE_STATIC);
  }
}

// A currency amount as the column stores it: an INTEGER when whole, a REAL otherwise.
void BindCents(sqlite3_stmt* statement, int index, std::int64_t cents) {
  if (cents % 100 == 0) {
    sqlite3_bind_int64(statement, index, cents / 100);
  } else {
    sqlite3_bind_double(statement, index, static_cast<double>(cents) / 100.0);
  }
}

void WriteOrder(sqlite3_stmt* insert, const SampleOrder& order, const SampleCustomer& customer) {
  BindText(insert, 1, customer.code);
  sqlite3_bind_int(insert, 2, order.employee);
  BindText(insert, 3, order.orderDate);
  BindText(insert, 4, order.requiredDate);
  BindText(insert, 5, order.shippedDate);
  sqlite3_bind_int(insert, 6, order.shipVia);
  BindCents(insert, 7, order.freightCents);
  BindText(insert, 8, customer.receiver);
  BindText(insert, 9, customer.address);
  BindText(insert, 10, customer.city);
  BindText(insert, 11, customer.region);
  BindText(insert, 12, customer.postalCode);
  BindText(insert, 13, customer.country);
  Step(insert);
}

void WriteLine(sqlite3_stmt* insert, sqlite3_int64 orderNumber, const SampleLine& line) {
  sqlite3_bind_int64(insert, 1, orderNumber);
  sqlite3_bind_int(insert, 2, line.product);
  BindCents(insert, 3, line.unitPriceCents);
  sqlite3_bind_int(insert, 4, line.quantity);
  // The double nearest the single-precision discount, as a single-precision column holds it.
  sqlite3_bind_double(insert, 5, static_cast<double>(line.discount));
  Step(insert);
}

}  // namespace

long long WriteSampleDatabase(const QString& path, int orderCount) {
  sqlite3* raw = nullptr;
  const int opened = sqlite3_open_v2(QFile::encodeName(path).constData(), &raw,
                                     SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  Database database(raw);
  if (opened != SQLITE_OK) Fail(raw);
  // Nothing to roll back to while the file is being made: no journal, no waiting for the disk.
  Execute(raw,
          "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; PRAGMA cache_size = -65536; BEGIN");
  Execute(raw, kSchema);
  Statement insertOrder = Prepare(raw, kInsertOrder);
  Statement insertLine = Prepare(raw, kInsertLine);
  SampleGenerator generator(orderCount);
  long long lineCount = 0;
  for (int index = 0; index < orderCount; ++index) {
    const SampleOrder order = generator.nextOrder();
    WriteOrder(insertOrder.get(), order, generator.customers()[order.customer]);
    const sqlite3_int64 orderNumber = sqlite3_last_insert_rowid(raw);
    for (const SampleLine& line : generator.nextLines()) {
      WriteLine(insertLine.get(), orderNumber, line);
      ++lineCount;
    }
  }
  insertOrder.reset();
  insertLine.reset();
  Execute(raw, kLineIndex);
  Execute(raw, "COMMIT");
  return lineCount;
}
