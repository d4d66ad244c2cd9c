// Two operating-system processes change the same row at the same moment, on every engine.
#include <QProcess>

#include "EngineDatabase.h"
#include "EveryEngine.h"
#include "GoogleTestSupport.h"

namespace {

// Starts two racer processes on one database and checks that one of two competing changes to order
// 10249 is stored while the other gets the optimistic-locking message. Both must report "ready"
// before either is sent "go", so both hold the row as it was before the race. Each process then
// prints its outcome, which is compared with the row read back from the database.
class EngineRace : public testing::TestWithParam<Engine> {};

// Starts a racer and waits until it has read the rows.
std::unique_ptr<QProcess> StartRacer(const QString& connectionString, const QString& value) {
  auto racer = std::make_unique<QProcess>();
  racer->start(QStringLiteral(ROW_CHANGE_RACER), {connectionString, value});
  EXPECT_TRUE(racer->waitForStarted());
  // A racer that dies early also ends the loop; its missing line then fails the check below
  // instead of hanging the test.
  while (!racer->canReadLine() && racer->state() == QProcess::Running) {
    racer->waitForReadyRead(-1);
  }
  EXPECT_EQ(QString::fromUtf8(racer->readLine()).trimmed(), QStringLiteral("ready"));
  return racer;
}

QString Outcome(QProcess& racer) {
  racer.waitForFinished(-1);
  return QString::fromUtf8(racer.readAllStandardOutput()).trimmed();
}

TEST_P(EngineRace, ExactlyOneChangeWinsAndTheOtherIsToldWhy) {
  std::unique_ptr<EngineDatabase> database = MakeEngineDatabase(GetParam());
  database->createOrderTables();
  std::unique_ptr<QProcess> first = StartRacer(database->connectionString(), QStringLiteral("ONE"));
  std::unique_ptr<QProcess> second =
      StartRacer(database->connectionString(), QStringLiteral("TWO"));
  first->write("go\n");
  second->write("go\n");
  QStringList outcomes = {Outcome(*first), Outcome(*second)};
  const QString stored =
      database->queryText(QStringLiteral("SELECT 客戶編號 FROM 訂貨主檔 WHERE 訂單號碼 = 10249"));
  // Two failures make the winner 1 and fail the next check; two successes make it 0 and fail the
  // one after.
  const int winner = outcomes[0] == QStringLiteral("stored") ? 0 : 1;
  EXPECT_EQ(outcomes[winner], QStringLiteral("stored")) << outcomes.join(u'|').toStdString();
  EXPECT_EQ(outcomes[1 - winner],
            QStringLiteral("Row cannot be located for updating. Some values may have been "
                           "changed since it was last read"));
  EXPECT_EQ(stored, winner == 0 ? QStringLiteral("ONE") : QStringLiteral("TWO"));
  EXPECT_EQ(database->queryText(QStringLiteral("SELECT count(*) FROM 訂貨主檔")), u"3");
}

ON_EVERY_ENGINE(EngineRace);

}  // namespace
