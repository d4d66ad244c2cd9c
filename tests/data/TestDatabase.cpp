/*
 * Runs the tests' SQL on one engine's database and turns a std::runtime_error into a test failure
 * that shows the statement, so the calling test goes on. Reads pass through text(), on which
 * number() builds. CreateOrderTables uses exec() to make the two tables in the engine's own types.
 */
#include "TestDatabase.h"

#include <gtest/gtest.h>

#include <stdexcept>

TestDatabase::TestDatabase(Engine engine) : database_(MakeEngineDatabase(engine)) {}

void TestDatabase::exec(const QString& sql) {
  try {
    database_->execute(sql);
  } catch (const std::runtime_error& failure) {
    ADD_FAILURE() << "SQL failed: " << failure.what() << "\n" << sql.toStdString();
  }
}

// Only a lone t is treated as a truth value; f, an empty result and other text that is no whole
// number all end as 0.
qint64 TestDatabase::number(const QString& sql) {
  const QString value = text(sql);
  if (value == u"t") return 1;
  return value.toLongLong();
}

QString TestDatabase::text(const QString& sql) {
  try {
    const QString value = database_->queryText(sql);
    // queryText gives SQL NULL as the word NULL, which becomes a null string here.
    return value == u"NULL" ? QString() : value;
  } catch (const std::runtime_error& failure) {
    ADD_FAILURE() << "SQL failed: " << failure.what() << "\n" << sql.toStdString();
    return {};
  }
}

void CreateOrderTables(TestDatabase& database) {
  using namespace engine_types;
  const Engine engine = database.engine();
  database.exec(
      QStringLiteral("CREATE TABLE 訂貨主檔 ("
                     " 訂單號碼 %1, 客戶編號 %2, 員工編號 %3, 訂單日期 %4, 要貨日期 %4,"
                     " 送貨日期 %4, 送貨方式 %3, 運費 %5, 收貨人 %6, 送貨地址 %7, 送貨城市 %8,"
                     " 送貨行政區 %8, 送貨郵遞區號 %9, 送貨國家地區 %8);")
          .arg(kNumberedKey.on(engine), Text(5).on(engine), kInteger.on(engine),
               kDateTime.on(engine), kCurrency.on(engine), Text(40).on(engine), Text(60).on(engine),
               Text(15).on(engine), Text(10).on(engine)) +
      QStringLiteral("CREATE TABLE 訂貨明細 ("
                     " 訂單號碼 %1 NOT NULL, 產品編號 %1 NOT NULL, 單價 %2 NOT NULL,"
                     " 數量 %3 NOT NULL CHECK (數量 > 0), 折扣 %4 NOT NULL,"
                     " PRIMARY KEY (訂單號碼, 產品編號));")
          .arg(kInteger.on(engine), kCurrency.on(engine), kSmallInt.on(engine),
               kSingle.on(engine)));
}
