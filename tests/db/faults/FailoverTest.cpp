// The PostgreSQL engine when its primary server is lost for good and a standby takes over: a
// change whose answer was lost with the primary is settled on the promoted standby, which gives
// the change's transaction id out again, and the change is never taken for the transaction that
// got the id there.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QThread>
#include <chrono>
#include <memory>
#include <stdexcept>

#include "EngineDatabase.h"
#include "FaultRelay.h"
#include "LostChange.h"
#include "TestServer.h"
#include "db/api/Connection.h"
#include "db/engines/postgres/ServerWait.h"

namespace {

using test_support::ConninfoSetting;
using test_support::FaultRelay;
using test_support::RunClusterScript;
using test_support::ServerStateFolder;
using test_support::TestServer;

// A streaming hot standby of the fault server for one test, in a state folder of its own, with the
// test's schema on it; stopped and removed at the end.
class Standby {
 public:
  explicit Standby(const TestServer& primary) {
    if (!state_.isValid()) throw std::runtime_error("no state folder for the standby");
    try {
      RunClusterScript({QStringLiteral("start-standby"), state_.path(), ServerStateFolder()});
      QFile conninfo(state_.filePath(QStringLiteral("conninfo")));
      if (!conninfo.open(QIODevice::ReadOnly)) {
        throw std::runtime_error("the standby wrote no conninfo");
      }
      conninfo_ = QString::fromUtf8(conninfo.readAll()).trimmed();
      server_ = std::make_unique<TestServer>(conninfo_, primary.schema());
    } catch (const std::runtime_error&) {
      stop();  // what the script made before it failed
      throw;
    }
  }
  ~Standby() {
    server_.reset();
    try {
      stop();
    } catch (const std::runtime_error& failure) {
      ADD_FAILURE() << failure.what();
    }
  }
  Standby(const Standby&) = delete;
  Standby& operator=(const Standby&) = delete;

  // The test's schema on the standby, as another user reaches it.
  const TestServer& server() const { return *server_; }
  QString socketFolder() const { return ConninfoSetting(conninfo_, QStringLiteral("host")); }
  QString port() const { return ConninfoSetting(conninfo_, QStringLiteral("port")); }

  // Waits until the standby has replayed the transaction that made `table` (quoted).
  void awaitReplayed(const QString& table) const {
    const QString question = QStringLiteral("SELECT to_regclass('%1') IS NOT NULL").arg(table);
    for (int check = 0; check < 1000; ++check) {
      if (server_->scalar(question).toString() == QStringLiteral("t")) return;
      QThread::msleep(20);
    }
    throw std::runtime_error("the standby did not replay the test's tables");
  }

  // Returns once the standby takes changes.
  void promote() const { RunClusterScript({QStringLiteral("promote"), state_.path()}); }

 private:
  void stop() const { RunClusterScript({QStringLiteral("stop"), state_.path()}); }

  QTemporaryDir state_{QDir::tempPath() + QStringLiteral("/orders-standby-state.XXXXXX")};
  QString conninfo_;  // socket folder, port, superuser and database
  std::unique_ptr<TestServer> server_;
};

// The fault server killed for good, as a lost primary; started again when this ends, however the
// test ends, because the later fault tests need it.
class LostPrimary {
 public:
  explicit LostPrimary(TestServer& primary) : primary_(primary) {
    try {
      primary_.killServer();
    } catch (const std::runtime_error&) {
      startAgain();  // whatever the kill left
      throw;
    }
  }
  ~LostPrimary() { startAgain(); }
  LostPrimary(const LostPrimary&) = delete;
  LostPrimary& operator=(const LostPrimary&) = delete;

 private:
  void startAgain() {
    try {
      primary_.crashServer();  // starts a server that is not running
    } catch (const std::runtime_error& failure) {
      ADD_FAILURE() << failure.what();
    }
  }

  TestServer& primary_;
};

// The orders table on the fault server, copied to a standby, and opened by the program with both
// servers in its host list: the primary first, through the relay, then the standby's socket,
// where libpq goes once the primary refuses and the standby takes changes.
class Failover : public testing::WithParamInterface<Change>, public testing::Test {
 protected:
  Failover() {
    primary_.execute(OrderTablesSql(Engine::Postgres));
    // One transaction made the tables and their rows.
    standby_.awaitReplayed(QStringLiteral("\"訂貨主檔\""));
    db::postgres::SetServerAnswerLimitForTests(std::chrono::milliseconds(1500));
  }
  ~Failover() override { db::postgres::SetServerAnswerLimitForTests(std::chrono::milliseconds(0)); }

  std::unique_ptr<db::Cursor> openOrders() {
    const QString conninfo =
        primary_.conninfo() +
        QStringLiteral(" host=127.0.0.1,%1 port=%2,%3 target_session_attrs=read-write sslmode=disable")
            .arg(standby_.socketFolder())
            .arg(relay_->port())
            .arg(standby_.port());
    return OpenOrders(primary_, conninfo, connection_);
  }

  TestServer primary_;
  Standby standby_{primary_};
  std::unique_ptr<FaultRelay> relay_ = std::make_unique<FaultRelay>(primary_.socketPath());
  std::unique_ptr<db::Connection> connection_;
};

// The primary is lost after it began the change's transaction and gave out its id, before the
// change reached it. That id wrote nothing, so the standby never heard of it: promoted, it gives
// the id to another user's transaction, which commits. The change must still be found not stored,
// and the other user's row must not be shown in its place.
TEST_P(Failover, AChangeLostWithThePrimaryIsNotTakenForTheOneThatGotItsIdOnThePromotedStandby) {
  const Change& change = GetParam();
  std::unique_ptr<db::Cursor> orders = openOrders();
  relay_->arm(FaultRelay::Fault::Hold, "COMMIT");
  const QString unknown = MessageOf([&] { change.post(*orders); });
  EXPECT_TRUE(unknown.contains(QStringLiteral("not known yet"))) << unknown.toStdString();
  const qint64 id = HeldTransactionId(primary_);
  ASSERT_GT(id, 0);
  const LostPrimary lost(primary_);
  // A listener that accepts for the dead primary would keep libpq from trying the next host.
  relay_.reset();
  standby_.promote();
  const TestServer& promoted = standby_.server();
  StoreAnotherUsersOrderUnder(promoted, id, "the promoted standby");
  const QString status =
      promoted.scalar(QStringLiteral("SELECT txid_status(%1)").arg(id)).toString();
  ASSERT_EQ(status.toStdString(), "committed");

  // Posting the same change again, on the promoted standby, finds the first one lost and stores
  // it once.
  EXPECT_EQ(MessageOf([&] { change.post(*orders); }).toStdString(), "");
  EXPECT_EQ(StoredCount(promoted, change.storedOnce), 1);
  EXPECT_EQ(StoredCount(promoted, QStringLiteral("\"收貨人\" = '%1'").arg(kAnotherUsersShipName)),
            1);
  EXPECT_EQ(RowsShown(*orders).toStdString(), RowsStoredButTheOtherUsers(promoted).toStdString());
}

INSTANTIATE_TEST_SUITE_P(Faults, Failover, testing::ValuesIn(kChanges), ChangeNamer());

}  // namespace
