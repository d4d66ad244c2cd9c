// The PostgreSQL engine when the server or the network fails, on a server of its own that may be
// restarted: a session the server ended while idle is replaced without a message; a change whose
// answer was lost is settled with the server's record of its transaction, never stored twice;
// a request to a server that stops answering ends with a message that says so.
#include <gtest/gtest.h>

#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <ostream>

#include "EngineDatabase.h"
#include "FaultRelay.h"
#include "LostChange.h"
#include "TestServer.h"
#include "db/api/Connection.h"
#include "db/engines/postgres/ServerWait.h"

namespace {

using test_support::FaultRelay;
using test_support::TestServer;

// The orders table on the fault server, opened by the program through the relay (or straight
// to the server's socket), with an application name of its own so that the test can end its
// sessions.
class ServerFault : public testing::Test {
 protected:
  ServerFault() {
    server_.execute(OrderTablesSql(Engine::Postgres));
    db::postgres::SetServerAnswerLimitForTests(std::chrono::milliseconds(1500));
  }
  ~ServerFault() override {
    db::postgres::SetServerAnswerLimitForTests(std::chrono::milliseconds(0));
  }

  // `serverOptions`: settings of the program's sessions, as "-c name=value".
  std::unique_ptr<db::Cursor> openOrders(bool throughRelay = true,
                                         const QString& serverOptions = QString()) {
    QString conninfo = throughRelay ? server_.conninfoThrough(relay_.port()) : server_.conninfo();
    if (!serverOptions.isEmpty()) {
      conninfo +=
          QStringLiteral(" options='-c search_path=%1 %2'").arg(server_.schema(), serverOptions);
    }
    return OpenOrders(server_, conninfo, connection_);
  }

  int storedCount(const QString& condition = QStringLiteral("true")) const {
    return StoredCount(server_, condition);
  }

  TestServer server_;
  FaultRelay relay_{server_.socketPath()};
  std::unique_ptr<db::Connection> connection_;
};

// ---- a session the server ended while it was idle ----

struct Ending {
  std::string name;
  QString serverOptions;  // of the program's sessions
  std::function<void(TestServer&)> end;
  friend void PrintTo(const Ending& ending, std::ostream* out) { *out << ending.name; }
};

struct Request {
  std::string name;
  std::function<void(db::Cursor&)> run;
  std::function<void(const db::Cursor&, const TestServer&)> check;  // after it succeeded
  friend void PrintTo(const Request& request, std::ostream* out) { *out << request.name; }
};

class IdleSessionEnded : public testing::WithParamInterface<std::tuple<Ending, Request>>,
                         public ServerFault {};

TEST_P(IdleSessionEnded, TheNextRequestGoesOutOnANewConnectionWithoutAMessage) {
  // Named, not bound: lambdas below capture them.
  const Ending& ending = std::get<0>(GetParam());
  const Request& request = std::get<1>(GetParam());
  std::unique_ptr<db::Cursor> orders = openOrders(false, ending.serverOptions);
  ending.end(server_);
  EXPECT_EQ(MessageOf([&] { request.run(*orders); }), QString());
  request.check(*orders, server_);
}

const Ending kEndings[] = {
    {"Terminated", QString(),
     [](TestServer& server) { ASSERT_EQ(server.terminateSessions(server.schema()), 1); }},
    {"IdleSessionTimeout", QStringLiteral("-c idle_session_timeout=1000"),
     [](TestServer& server) { server.awaitSessionsEnded(server.schema()); }},
    {"ServerRestarted", QString(), [](TestServer& server) { server.restartServer(); }},
};

const Request kRequests[] = {
    {"Refresh", [](db::Cursor& orders) { orders.refresh(); },
     [](const db::Cursor& orders, const TestServer&) { EXPECT_EQ(orders.rowCount(), 3); }},
    {"Insert",
     [](db::Cursor& orders) {
       orders.insertRow(3, {{kCustomer, QStringLiteral("ALFKI")}});
     },
     [](const db::Cursor& orders, const TestServer& server) {
       EXPECT_EQ(orders.rowCount(), 4);
       EXPECT_EQ(KeyOf(orders, 3), 10251);
       EXPECT_EQ(server.scalar(QStringLiteral("SELECT count(*) FROM \"訂貨主檔\"")).toInt(), 4);
     }},
    {"Update",
     [](db::Cursor& orders) {
       orders.updateRow(0, {{kShipName, QStringLiteral("改過")}});
     },
     [](const db::Cursor& orders, const TestServer& server) {
       EXPECT_EQ(TextOf(orders, 0, kShipName), QStringLiteral("改過"));
       EXPECT_EQ(server.scalar(QStringLiteral(
                     "SELECT \"收貨人\" FROM \"訂貨主檔\" WHERE \"訂單號碼\" = 10248")),
                 QStringLiteral("改過"));
     }},
    {"Delete", [](db::Cursor& orders) { orders.deleteRow(2); },
     [](const db::Cursor& orders, const TestServer& server) {
       EXPECT_EQ(orders.rowCount(), 2);
       EXPECT_EQ(server.scalar(QStringLiteral("SELECT count(*) FROM \"訂貨主檔\"")).toInt(), 2);
     }},
};

INSTANTIATE_TEST_SUITE_P(Faults, IdleSessionEnded,
                         testing::Combine(testing::ValuesIn(kEndings),
                                          testing::ValuesIn(kRequests)),
                         [](const testing::TestParamInfo<std::tuple<Ending, Request>>& info) {
                           return std::get<0>(info.param).name + "_" + std::get<1>(info.param).name;
                         });

// ---- a change whose answer was lost ----

class LostAnswer : public testing::WithParamInterface<Change>, public ServerFault {
 protected:
  // The change is stored exactly once, and the data set shows it as after a normal Post.
  void expectStoredOnceAndShown(const db::Cursor& orders) const {
    EXPECT_EQ(storedCount(GetParam().storedOnce), 1);
    EXPECT_EQ(orders.rowCount(), GetParam().rowsShownWhenStored);
    GetParam().checkShown(orders);
    EXPECT_EQ(storedCount(), GetParam().rowsShownWhenStored);
  }
};

TEST_P(LostAnswer, StoredOnTheServerIsShownAsStoredWithoutAMessage) {
  std::unique_ptr<db::Cursor> orders = openOrders();
  relay_.arm(FaultRelay::Fault::CutAfterAnswer, "COMMIT");
  EXPECT_EQ(MessageOf([&] { GetParam().post(*orders); }), QString());
  EXPECT_TRUE(relay_.fired());
  expectStoredOnceAndShown(*orders);
}

TEST_P(LostAnswer, NotStoredSaysSoAndThePostAgainStoresItOnce) {
  std::unique_ptr<db::Cursor> orders = openOrders();
  relay_.arm(FaultRelay::Fault::CutBeforeForwarding, "COMMIT");
  const QString message = MessageOf([&] { GetParam().post(*orders); });
  EXPECT_TRUE(message.contains(QStringLiteral("connection to the server was lost")))
      << message.toStdString();
  EXPECT_TRUE(message.contains(QStringLiteral("nothing was stored"))) << message.toStdString();
  EXPECT_EQ(storedCount(GetParam().storedOnce), 0);
  EXPECT_EQ(orders->rowCount(), 3);
  EXPECT_EQ(MessageOf([&] { GetParam().post(*orders); }), QString());
  expectStoredOnceAndShown(*orders);
}

TEST_P(LostAnswer, NotKnownYetIsSaidPlainlyAndTheNextPostAsksBeforeItSends) {
  std::unique_ptr<db::Cursor> orders = openOrders();
  // The server stores the change, and its answer never comes.
  relay_.arm(FaultRelay::Fault::Stall, "COMMIT");
  const QString message = MessageOf([&] { GetParam().post(*orders); });
  EXPECT_TRUE(message.startsWith(QStringLiteral("The server did not answer within")))
      << message.toStdString();
  EXPECT_TRUE(message.contains(QStringLiteral("not known yet"))) << message.toStdString();
  EXPECT_EQ(orders->rowCount(), 3);
  // Posting the same change again finds it stored: shown once, stored once.
  EXPECT_EQ(MessageOf([&] { GetParam().post(*orders); }), QString());
  expectStoredOnceAndShown(*orders);
}

TEST_P(LostAnswer, ATransactionLeftOpenOnTheServerIsEndedAndTheChangeStoredOnce) {
  std::unique_ptr<db::Cursor> orders = openOrders();
  // The change never reaches the server, whose session waits in its open transaction.
  relay_.arm(FaultRelay::Fault::Hold, "COMMIT");
  const QString message = MessageOf([&] { GetParam().post(*orders); });
  EXPECT_TRUE(message.contains(QStringLiteral("not known yet"))) << message.toStdString();
  EXPECT_EQ(MessageOf([&] { GetParam().post(*orders); }), QString());
  expectStoredOnceAndShown(*orders);
}

TEST_P(LostAnswer, StoredButNotReadBackIsSaidSoAndTheNextPostShowsItWithoutStoringItAgain) {
  std::unique_ptr<db::Cursor> orders = openOrders();
  // The change is stored and its answer lost; then the read that would show it gets no answer.
  relay_.arm(FaultRelay::Fault::CutAfterAnswer, "COMMIT");
  relay_.armAfter(FaultRelay::Fault::Stall, GetParam().readBack);
  const QString message = MessageOf([&] { GetParam().post(*orders); });
  EXPECT_TRUE(relay_.fired());
  EXPECT_TRUE(message.startsWith(QStringLiteral("The change was stored, but it could not be read")))
      << message.toStdString();
  EXPECT_EQ(storedCount(GetParam().storedOnce), 1);
  EXPECT_EQ(orders->rowCount(), 3);
  EXPECT_EQ(MessageOf([&] { GetParam().post(*orders); }), QString());
  expectStoredOnceAndShown(*orders);
}

INSTANTIATE_TEST_SUITE_P(Faults, LostAnswer, testing::ValuesIn(kChanges), ChangeNamer());

// ---- a change whose transaction's id the server gives out again ----

// How the server loses the transaction it holds open for the program.
struct Crash {
  std::string name;
  std::function<void(TestServer&, int heldProcess)> crash;
  friend void PrintTo(const Crash& crash, std::ostream* out) { *out << crash.name; }
};

const Crash kCrashes[] = {
    {"ServerKilled", [](TestServer& server, int) { server.crashServer(); }},
    // The postmaster lives on, and starts every other process anew.
    {"ServerProcessKilled",
     [](TestServer& server, int heldProcess) { server.crashServerProcess(heldProcess); }},
};

class ReusedTransactionId : public testing::WithParamInterface<std::tuple<Crash, Change>>,
                            public ServerFault {};

// The server crashes after it began the change's transaction and gave out its id, before the
// change reached it; the restarted server gives the same id to another user's transaction, which
// commits. The server's record then says "committed" of that id: the change must still be found
// not stored, and the other user's row must not be shown in its place.
TEST_P(ReusedTransactionId, AChangeLostInACrashIsNotTakenForTheOneThatGotItsIdAfter) {
  const Crash& crash = std::get<0>(GetParam());
  const Change& change = std::get<1>(GetParam());
  std::unique_ptr<db::Cursor> orders = openOrders();
  relay_.arm(FaultRelay::Fault::Hold, "COMMIT");
  const QString unknown = MessageOf([&] { change.post(*orders); });
  EXPECT_TRUE(unknown.contains(QStringLiteral("not known yet"))) << unknown.toStdString();
  const qint64 id = HeldTransactionId(server_);
  ASSERT_GT(id, 0);
  crash.crash(server_, static_cast<int>(HeldSession(server_, QStringLiteral("pid"))));
  StoreAnotherUsersOrderUnder(server_, id, "the restarted server");
  ASSERT_EQ(server_.scalar(QStringLiteral("SELECT txid_status(%1)").arg(id)),
            QStringLiteral("committed"));

  // Posting the same change again finds the first one lost, and stores it once.
  EXPECT_EQ(MessageOf([&] { change.post(*orders); }), QString());
  EXPECT_EQ(storedCount(change.storedOnce), 1);
  EXPECT_EQ(storedCount(QStringLiteral("\"收貨人\" = '%1'").arg(kAnotherUsersShipName)), 1);
  EXPECT_EQ(RowsShown(*orders).toStdString(), RowsStoredButTheOtherUsers(server_).toStdString());
}

INSTANTIATE_TEST_SUITE_P(Faults, ReusedTransactionId,
                         testing::Combine(testing::ValuesIn(kCrashes), testing::ValuesIn(kChanges)),
                         [](const testing::TestParamInfo<std::tuple<Crash, Change>>& info) {
                           return std::get<0>(info.param).name + "_" + std::get<1>(info.param).name;
                         });

TEST_F(ServerFault, AnotherChangeAfterOneFoundNotStoredIsHeldBackOnceWithThatNews) {
  std::unique_ptr<db::Cursor> orders = openOrders();
  relay_.arm(FaultRelay::Fault::Hold, "COMMIT");
  const QString unknown = MessageOf([&] {
    orders->updateRow(1, {{kShipName, QStringLiteral("改過")}});
  });
  EXPECT_TRUE(unknown.contains(QStringLiteral("not known yet"))) << unknown.toStdString();
  // The user gives that change up and posts another: the first one turns out not stored.
  const QString news = MessageOf([&] {
    orders->updateRow(1, {{kShipName, QStringLiteral("另一個")}});
  });
  EXPECT_TRUE(
      news.startsWith(QStringLiteral("The change sent before the connection was lost was "
                                     "not stored")))
      << news.toStdString();
  EXPECT_EQ(storedCount(QStringLiteral("\"收貨人\" IN ('改過', '另一個')")), 0);
  EXPECT_EQ(MessageOf([&] {
              orders->updateRow(1, {{kShipName, QStringLiteral("另一個")}});
            }),
            QString());
  EXPECT_EQ(storedCount(QStringLiteral("\"收貨人\" = '另一個' AND \"訂單號碼\" = 10249")), 1);
  EXPECT_EQ(TextOf(*orders, 1, kShipName), QStringLiteral("另一個"));
}

// ---- a server that stops answering ----

TEST_F(ServerFault, AReadOnAStalledLinkEndsSayingTheServerDidNotAnswerAndTheNextOneWorks) {
  std::unique_ptr<db::Cursor> orders = openOrders();
  relay_.arm(FaultRelay::Fault::Stall, "COPY");
  const QString message = MessageOf([&] { orders->refresh(); });
  EXPECT_TRUE(
      message.startsWith(QStringLiteral("The server did not answer within 1500 milliseconds")))
      << message.toStdString();
  EXPECT_EQ(orders->rowCount(), 3);  // the rows read before stay
  EXPECT_EQ(MessageOf([&] { orders->refresh(); }), QString());
  EXPECT_EQ(orders->rowCount(), 3);
}

TEST_F(ServerFault, AChangeWhoseTransactionCouldNotBeginIsSentOnceMoreWithoutAMessage) {
  std::unique_ptr<db::Cursor> orders = openOrders();
  relay_.arm(FaultRelay::Fault::CutBeforeForwarding, "txid_current");
  EXPECT_EQ(MessageOf([&] {
              orders->insertRow(3, {{kCustomer, QStringLiteral("ALFKI")}});
            }),
            QString());
  EXPECT_TRUE(relay_.fired());
  EXPECT_EQ(storedCount(), 4);
  EXPECT_EQ(orders->rowCount(), 4);
}

}  // namespace
