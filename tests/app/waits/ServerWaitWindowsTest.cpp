// With the program's start-up, while a request waits for the server, the windows show a busy
// cursor and keep painting; once it ends, the cursor is the usual one again. The server's answer
// is held back by a relay until the request's bound gives it up.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QTest>
#include <QWidget>

#include "FaultRelay.h"
#include "TestServer.h"
#include "core/Exception.h"
#include "db/api/Connection.h"
#include "forms/Application.h"

namespace {

// Asks to be painted again each time it is painted, and notes what the cursor was meanwhile.
class PaintRecorder : public QWidget {
 public:
  int paints = 0;
  bool sawBusyCursor = false;

 protected:
  void paintEvent(QPaintEvent*) override {
    ++paints;
    const QCursor* cursor = QGuiApplication::overrideCursor();
    sawBusyCursor = sawBusyCursor || (cursor && cursor->shape() == Qt::BusyCursor);
    update();
  }
};

TEST(BusyDuringWaits, AStalledRequestShowsABusyCursorAndTheWindowKeepsPaintingUntilItEnds) {
  test_support::TestServer server;
  server.execute(
      QStringLiteral("CREATE TABLE t (k integer PRIMARY KEY); INSERT INTO t VALUES (1)"));
  test_support::FaultRelay relay(server.socketPath());
  forms::TApplication application;
  application.Initialize();
  const std::unique_ptr<db::Connection> connection =
      db::OpenConnection(QStringLiteral("Provider=PostgreSQL;Data Source=\"%1\"")
                             .arg(server.conninfoThrough(relay.port())));
  const std::unique_ptr<db::Cursor> table = connection->openTable(QStringLiteral("t"));
  PaintRecorder window;
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  relay.arm(test_support::FaultRelay::Fault::Stall, "COPY");
  window.paints = 0;
  window.update();
  EXPECT_THROW(table->refresh(), core::EOleException);
  EXPECT_GT(window.paints, 1) << "painted while the request waited";
  EXPECT_TRUE(window.sawBusyCursor);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
