/*
 * Opens the orders table for the fault tests and compares what the program shows with what a
 * server stores. For a change left open, a test reads the held transaction's id, brings the server
 * down, then has another user's transaction take that id. The two row listings share one text
 * format, so a test can compare them as strings.
 */
#include "LostChange.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <limits>

#include "core/Exception.h"

using test_support::TestServer;

std::unique_ptr<db::Cursor> OpenOrders(const TestServer& server, const QString& conninfo,
                                       std::unique_ptr<db::Connection>& connection) {
  connection = db::OpenConnection(
      QStringLiteral("Provider=PostgreSQL;Data Source=\"%1 application_name=%2\"")
          .arg(conninfo, server.schema()));
  std::unique_ptr<db::Cursor> orders = connection->openTable(kOrders);
  // The rows come on a connection of their own, which ends with their fetch.
  orders->waitForEveryRow();
  // One session may remain, the program's own. Waiting here keeps the fetch's session from being
  // counted or matched by later lookups on the application name.
  server.awaitSessionsEnded(server.schema(), 1);
  return orders;
}

QString TextOf(const db::Cursor& cursor, int row, int column) {
  return cursor.value(row, column).text.toString();
}

qint64 KeyOf(const db::Cursor& cursor, int row) {
  return cursor.value(row, 0).integer;
}

QString MessageOf(const std::function<void()>& request) {
  try {
    request();
  } catch (const core::Exception& failure) {
    return failure.Message();
  }
  return QString();
}

int StoredCount(const TestServer& server, const QString& condition) {
  return server.scalar(QStringLiteral("SELECT count(*) FROM \"訂貨主檔\" WHERE ") + condition)
      .toInt();
}

QString RowsShown(const db::Cursor& orders) {
  QStringList rows;
  for (int row = 0; row < orders.rowCount(); ++row) {
    rows.append(QString::number(KeyOf(orders, row)) + u':' + TextOf(orders, row, kShipName));
  }
  return rows.join(u',');
}

// backend_xid is null until a session's transaction has an id, so idle sessions drop out.
qint64 HeldSession(const TestServer& server, const QString& what) {
  return server
      .scalar(QStringLiteral("SELECT %1 FROM pg_stat_activity WHERE application_name = '%2' AND "
                             "backend_xid IS NOT NULL")
                  .arg(what, server.schema()))
      .toLongLong();
}

qint64 HeldTransactionId(const TestServer& server) {
  // PostgreSQL has no direct cast from xid to int8, hence the step through text.
  return HeldSession(server, QStringLiteral("backend_xid::text::int8"));
}

void StoreAnotherUsersOrderUnder(const TestServer& server, qint64 id, const char* serverName) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    // The explicit transaction keeps the id and the INSERT together; without it each statement
    // would run under its own id.
    server.execute(QStringLiteral("BEGIN"));
    // txid_current() assigns an id even when nothing is written, and the mask drops its epoch bits
    // to match backend_xid. With id 750 and a first answer of 748, the third pass stores the
    // order.
    const qint64 taken =
        server.scalar(QStringLiteral("SELECT txid_current()")).toLongLong() & 0xFFFFFFFF;
    if (taken == id) {
      server.execute(QStringLiteral("INSERT INTO \"訂貨主檔\" (\"客戶編號\", \"收貨人\") "
                                    "VALUES ('VINET', '%1'); COMMIT")
                         .arg(kAnotherUsersShipName));
      return;
    }
    server.execute(QStringLiteral("COMMIT"));
    // Ids only go up, so one past the target ends the search.
    ASSERT_LT(taken, id) << serverName << " did not give the id out again";
  }
  FAIL() << serverName << " did not give the id out again";
}

QString RowsStoredButTheOtherUsers(const TestServer& server) {
  // IS DISTINCT FROM keeps rows with a null name, and coalesce stops such a name from making the
  // whole entry null, which string_agg would skip.
  return server
      .scalar(QStringLiteral("SELECT string_agg(\"訂單號碼\" || ':' || coalesce(\"收貨人\", ''), "
                             "',' ORDER BY \"訂單號碼\") FROM \"訂貨主檔\" WHERE \"收貨人\" "
                             "IS DISTINCT FROM '%1'")
                  .arg(kAnotherUsersShipName))
      .toString();
}
