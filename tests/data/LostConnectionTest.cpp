// A Post whose answer the network lost, through the data layer on the server: the data set ends
// as the server's own record of the change says, and the user's typed values are never lost.
#include <QRegularExpression>

#include "FaultRelay.h"
#include "OrderDataTest.h"

namespace {

using test_support::FaultRelay;

// The shared server's Unix socket, from the connection string the tests are given.
QString SocketPathOf(const QString& connectionString) {
  const QRegularExpressionMatch match =
      QRegularExpression(QStringLiteral("host=(\\S+) port=(\\d+)")).match(connectionString);
  return QStringLiteral("%1/.s.PGSQL.%2").arg(match.captured(1), match.captured(2));
}

// The same connection string, reached over TCP through the relay: a later setting wins.
QString ThroughRelay(QString connectionString, int port) {
  connectionString.chop(1);  // the data source's closing quote
  return connectionString + QStringLiteral(" host=127.0.0.1 port=%1 sslmode=disable\"").arg(port);
}

QString PostMessage(data::TDataSet& dataSet) {
  try {
    dataSet.Post();
  } catch (const core::Exception& failure) {
    return failure.Message();
  }
  return QString();
}

class LostConnectionOnPost : public OrderDataFixture {
 protected:
  LostConnectionOnPost() : OrderDataFixture(Engine::Postgres) {
    addOrders(2);
    components_ =
        std::make_unique<OrderComponents>(ThroughRelay(database.connectionString(), relay_.port()));
    components_->table->Open();
  }

  qint64 storedOrders() { return database.number(QStringLiteral("SELECT count(*) FROM 訂貨主檔")); }

  FaultRelay relay_{SocketPathOf(database.connectionString())};
  std::unique_ptr<OrderComponents> components_;
};

TEST_F(LostConnectionOnPost, NothingStoredKeepsTheInsertWithItsValuesAndPostingAgainStoresOneRow) {
  data::TADOTable& orders = *components_->table;
  orders.Insert();
  components_->customerCode->SetAsString(QStringLiteral("NEWCO"));
  relay_.arm(FaultRelay::Fault::CutBeforeForwarding, "COMMIT");
  const QString message = PostMessage(orders);
  EXPECT_TRUE(message.contains(QStringLiteral("nothing was stored"))) << message.toStdString();
  EXPECT_EQ(orders.State(), data::TDataSetState::dsInsert);
  EXPECT_EQ(components_->customerCode->AsString(), QStringLiteral("NEWCO"));
  EXPECT_EQ(storedOrders(), 2);
  EXPECT_EQ(PostMessage(orders), QString());
  EXPECT_EQ(orders.State(), data::TDataSetState::dsBrowse);
  EXPECT_EQ(storedOrders(), 3);
  EXPECT_EQ(orders.RecordCount(), 3);
  EXPECT_EQ(components_->orderNumber->AsInteger(), 3);  // the number the server gave it
}

TEST_F(LostConnectionOnPost, StoredEditIsShownAsPostedWithoutAMessage) {
  data::TADOTable& orders = *components_->table;
  orders.Edit();
  components_->customerCode->SetAsString(QStringLiteral("EDIT1"));
  relay_.arm(FaultRelay::Fault::CutAfterAnswer, "COMMIT");
  EXPECT_EQ(PostMessage(orders), QString());
  EXPECT_TRUE(relay_.fired());
  EXPECT_EQ(orders.State(), data::TDataSetState::dsBrowse);
  EXPECT_EQ(components_->customerCode->AsString(), QStringLiteral("EDIT1"));
  EXPECT_EQ(
      database.number(QStringLiteral("SELECT count(*) FROM 訂貨主檔 WHERE 客戶編號 = 'EDIT1'")),
      1);
}

}  // namespace
