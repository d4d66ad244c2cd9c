#include "TestDatabase.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

TestDatabase::TestDatabase() {
  EXPECT_TRUE(folder_.isValid());
  const int result = sqlite3_open_v2(path().toUtf8().constData(), &handle_,
                                     SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  EXPECT_EQ(result, SQLITE_OK);
}

TestDatabase::~TestDatabase() {
  sqlite3_close_v2(handle_);
}

QString TestDatabase::path() const {
  return folder_.filePath(QStringLiteral("Northwind.mdb"));
}

QString TestDatabase::connectionString() const {
  return QStringLiteral(
             "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=%1;Persist Security Info=False")
      .arg(path());
}

void TestDatabase::exec(const QString& sql) {
  char* error = nullptr;
  const int result = sqlite3_exec(handle_, sql.toUtf8().constData(), nullptr, nullptr, &error);
  if (result != SQLITE_OK)
    ADD_FAILURE() << "SQL failed: " << (error ? error : "") << "\n" << sql.toStdString();
  sqlite3_free(error);
}

qint64 TestDatabase::number(const QString& sql) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(handle_, sql.toUtf8().constData(), -1, &statement, nullptr) != SQLITE_OK) {
    ADD_FAILURE() << "SQL failed: " << sqlite3_errmsg(handle_);
    return 0;
  }
  const qint64 value =
      sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int64(statement, 0) : 0;
  sqlite3_finalize(statement);
  return value;
}

QString TestDatabase::text(const QString& sql) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(handle_, sql.toUtf8().constData(), -1, &statement, nullptr) != SQLITE_OK) {
    ADD_FAILURE() << "SQL failed: " << sqlite3_errmsg(handle_);
    return {};
  }
  QString value;
  if (sqlite3_step(statement) == SQLITE_ROW)
    value = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
  sqlite3_finalize(statement);
  return value;
}

void CreateOrderTables(TestDatabase& database) {
  database.exec(QStringLiteral(
      "CREATE TABLE 訂貨主檔 ("
      " 訂單號碼 INTEGER PRIMARY KEY AUTOINCREMENT,"
      " 客戶編號 NVARCHAR(5), 員工編號 INTEGER, 訂單日期 DATETIME, 要貨日期 DATETIME,"
      " 送貨日期 DATETIME, 送貨方式 INTEGER, 運費 CURRENCY, 收貨人 NVARCHAR(40),"
      " 送貨地址 NVARCHAR(60), 送貨城市 NVARCHAR(15), 送貨行政區 NVARCHAR(15),"
      " 送貨郵遞區號 NVARCHAR(10), 送貨國家地區 NVARCHAR(15));"
      "CREATE TABLE 訂貨明細 ("
      " 訂單號碼 INTEGER NOT NULL, 產品編號 INTEGER NOT NULL, 單價 CURRENCY NOT NULL,"
      " 數量 SMALLINT NOT NULL CHECK (數量 > 0), 折扣 SINGLE NOT NULL,"
      " PRIMARY KEY (訂單號碼, 產品編號));"));
}
