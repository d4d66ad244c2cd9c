#pragma once

// The fault tests' orders table as the program opens it, their changes whose answer is lost, and
// what a test reads of them on a server: the rows stored, the transaction the server holds open
// for the program, and another user's transaction that takes the id of the program's after a
// crash or a failover.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "TestServer.h"
#include "db/api/Connection.h"

constexpr int kCustomer = 1;  // 客戶編號
constexpr int kShipName = 4;  // 收貨人
inline const QString kOrders = QStringLiteral("訂貨主檔");

// The orders table opened by the program on `conninfo`, with every row fetched. Its sessions are
// named after `server`'s schema (application_name), so that the test can find and end them.
// `connection` takes the program's connection.
std::unique_ptr<db::Cursor> OpenOrders(const test_support::TestServer& server,
                                       const QString& conninfo,
                                       std::unique_ptr<db::Connection>& connection);

QString TextOf(const db::Cursor& cursor, int row, int column);
qint64 KeyOf(const db::Cursor& cursor, int row);

// The message of the failure that `request` raises; empty when it succeeds.
QString MessageOf(const std::function<void()>& request);

// How many rows of the orders table on `server` meet `condition`.
int StoredCount(const test_support::TestServer& server,
                const QString& condition = QStringLiteral("true"));

struct Change {
  std::string name;
  std::function<void(db::Cursor&)> post;
  QString storedOnce;  // a condition exactly one row meets once the change is stored
  int rowsShownWhenStored;
  std::function<void(const db::Cursor&)> checkShown;  // the data set once it is stored
  QByteArray readBack;  // a text of the read that shows it stored when its answer was lost
  friend void PrintTo(const Change& change, std::ostream* out) { *out << change.name; }
};

inline const Change kChanges[] = {
    {"Insert",
     [](db::Cursor& orders) {
       orders.insertRow(3,
                        {{kCustomer, QStringLiteral("ALFKI")}, {kShipName, QStringLiteral("新")}});
     },
     QStringLiteral("\"收貨人\" = '新'"), 4,
     [](const db::Cursor& orders) {
       EXPECT_EQ(KeyOf(orders, 3), 10251);  // the number the server gave it
       EXPECT_EQ(TextOf(orders, 3, kShipName), QStringLiteral("新"));
     },
     "xmin"},
    {"Update",
     [](db::Cursor& orders) {
       orders.updateRow(1, {{kShipName, QStringLiteral("改過")}});
     },
     QStringLiteral("\"收貨人\" = '改過' AND \"訂單號碼\" = 10249"), 3,
     [](const db::Cursor& orders) {
       EXPECT_EQ(TextOf(orders, 1, kShipName), QStringLiteral("改過"));
     },
     "xmin"},
    {"Delete", [](db::Cursor& orders) { orders.deleteRow(1); },
     QStringLiteral("NOT EXISTS (SELECT 1 FROM \"訂貨主檔\" WHERE \"訂單號碼\" = 10249) AND "
                    "\"訂單號碼\" = 10248"),
     2,
     [](const db::Cursor& orders) {
       EXPECT_EQ(KeyOf(orders, 0), 10248);
       EXPECT_EQ(KeyOf(orders, 1), 10250);
     },
     "SELECT 1 FROM"},
};

struct ChangeNamer {
  std::string operator()(const testing::TestParamInfo<Change>& info) const {
    return info.param.name;
  }
};

// ---- a change whose transaction's id the server gives out again ----

inline const QString kAnotherUsersShipName = QStringLiteral("別人的");

// Every row the data set shows, as "key:收貨人" in its order.
QString RowsShown(const db::Cursor& orders);

// `what` (a column of pg_stat_activity) of the program's session on `server` that holds a
// transaction open; the program's sessions are named after the test's schema.
qint64 HeldSession(const test_support::TestServer& server, const QString& what);
// The id (its low 32 bits, as the server keeps it) of the program's transaction that `server`
// holds open.
qint64 HeldTransactionId(const test_support::TestServer& server);

// Another user's transaction on `server` takes ids until it gets `id`, and then stores an order
// of its own under it. A test failure, saying that `serverName` did not give the id out again,
// when the server's ids have passed it.
void StoreAnotherUsersOrderUnder(const test_support::TestServer& server, qint64 id,
                                 const char* serverName);

// The rows `server` holds but the other user's, as RowsShown() writes them.
QString RowsStoredButTheOtherUsers(const test_support::TestServer& server);
