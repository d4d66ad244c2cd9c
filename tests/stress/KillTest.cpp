// Kills a process that streams changes through the data layer, again and again at random moments,
// and checks after each kill that the database is sound, that no row is half-written and that
// every change the process saw complete is stored. Runs on either engine.

#include <unistd.h>

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <map>
#include <optional>
#include <random>

#include "OrdersTable.h"
#include "StoredOrders.h"
#include "db/api/Connection.h"

namespace {

// ---- the driver: the process that is killed ----

// Written straight to the pipe, unbuffered: a line the parent reads was written before the kill.
void Journal(const QString& line) {
  const QByteArray bytes = (line + QLatin1Char('\n')).toUtf8();
  if (write(STDOUT_FILENO, bytes.constData(), bytes.size()) != bytes.size()) _exit(4);
}

// Makes the record at a random position current; returns its order number.
qint64 MoveToRandomOrder(OrdersTable& orders, std::mt19937_64& random) {
  orders.table->First();
  orders.table->MoveBy(static_cast<int>(random() % orders.table->RecordCount()));
  return orders.orderNumber->AsInteger();
}

// Posts edits, inserts and deletes, each line "B kind key version" before and "D key" after.
[[noreturn]] void RunDriver(const QString& connectionString, quint64 seed, qint64 version) {
  db::InitializeDatabaseLayer();
  OrdersTable orders(connectionString);
  orders.table->Open();
  std::mt19937_64 random(seed);
  for (;; ++version) {
    const unsigned choice = random() % 10;
    if (orders.table->RecordCount() < 20 || choice < 2) {
      Journal(QStringLiteral("B I 0 %1").arg(version));
      orders.table->Insert();
      WriteVersion(orders, version);
      orders.table->Post();
      Journal(QStringLiteral("D %1").arg(orders.orderNumber->AsInteger()));
    } else if (choice < 4) {
      const qint64 key = MoveToRandomOrder(orders, random);
      Journal(QStringLiteral("B X %1 0").arg(key));
      orders.table->Delete();
      Journal(QStringLiteral("D %1").arg(key));
    } else {
      const qint64 key = MoveToRandomOrder(orders, random);
      Journal(QStringLiteral("B E %1 %2").arg(key).arg(version));
      orders.table->Edit();
      WriteVersion(orders, version);
      orders.table->Post();
      Journal(QStringLiteral("D %1").arg(key));
    }
  }
}

// ---- the parent: kills the driver and checks the file ----

struct Change {
  QChar kind;  // 'E' edit, 'I' insert, 'X' delete
  qint64 key = 0;
  qint64 version = 0;
};

struct Tally {
  int completed = 0;
  std::map<QChar, int> completedByKind;
  int inFlightStored = 0;
  int inFlightNotStored = 0;
};

// What the file must hold: each order's version, from the changes the driver saw complete.
class ExpectedOrders {
 public:
  explicit ExpectedOrders(const std::map<qint64, StoredOrder>& start) {
    for (const auto& [key, order] : start) versions_[key] = order.employeeNumber;
  }

  // Takes in the driver's journal; leaves the change that was under way, if any, in `inFlight`.
  QStringList apply(const QString& journal, Tally& tally, std::optional<Change>& inFlight,
                    qint64& lastVersion) {
    QStringList problems;
    inFlight.reset();
    for (const QString& line : journal.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
      const QStringList parts = line.split(QLatin1Char(' '));
      if (parts.value(0) == QStringLiteral("B") && parts.size() == 4 && !inFlight) {
        inFlight = Change{parts[1].at(0), parts[2].toLongLong(), parts[3].toLongLong()};
        lastVersion = std::max(lastVersion, inFlight->version);
      } else if (parts.value(0) == QStringLiteral("D") && parts.size() == 2 && inFlight) {
        complete(*inFlight, parts[1].toLongLong());
        ++tally.completed;
        ++tally.completedByKind[inFlight->kind];
        inFlight.reset();
      } else {
        problems.append(QStringLiteral("journal line out of order: ") + line);
      }
    }
    return problems;
  }

  // Compares the file with what is expected; the change in flight may be stored or not, whole.
  QStringList check(const std::map<qint64, StoredOrder>& stored,
                    const std::optional<Change>& inFlight, Tally& tally) {
    QStringList problems;
    std::map<qint64, qint64> storedVersions;
    for (const auto& [key, order] : stored) {
      const std::optional<qint64> version = VersionOf(order);
      if (!version) {
        problems.append(QStringLiteral("order %1 is half-written").arg(key));
        continue;
      }
      storedVersions[key] = *version;
    }
    if (inFlight) {
      const bool wasStored = inFlightWasStored(*inFlight, storedVersions);
      ++(wasStored ? tally.inFlightStored : tally.inFlightNotStored);
    }
    for (const auto& [key, version] : versions_) {
      const auto found = storedVersions.find(key);
      if (found == storedVersions.end()) {
        problems.append(QStringLiteral("order %1 of version %2 is missing").arg(key).arg(version));
      } else if (found->second != version) {
        problems.append(QStringLiteral("order %1 holds version %2 instead of %3")
                            .arg(key)
                            .arg(found->second)
                            .arg(version));
      }
    }
    for (const auto& [key, version] : storedVersions) {
      if (!versions_.contains(key))
        problems.append(QStringLiteral("order %1 was never inserted").arg(key));
    }
    return problems;
  }

 private:
  void complete(const Change& change, qint64 key) {
    if (change.kind == QLatin1Char('X')) {
      versions_.erase(key);
    } else {
      versions_[key] = change.version;
    }
  }

  // Takes the change in flight as complete when the file holds its effect.
  bool inFlightWasStored(const Change& change, const std::map<qint64, qint64>& stored) {
    if (change.kind == QLatin1Char('X')) {
      if (stored.contains(change.key)) return false;
      complete(change, change.key);
      return true;
    }
    if (change.kind == QLatin1Char('E')) {
      const auto found = stored.find(change.key);
      if (found == stored.end() || found->second != change.version) return false;
      complete(change, change.key);
      return true;
    }
    for (const auto& [key, version] : stored) {
      if (!versions_.contains(key) && version == change.version) {
        complete(change, key);
        return true;
      }
    }
    return false;
  }

  std::map<qint64, qint64> versions_;  // order number to version
};

const QString kDriverName = QStringLiteral("kill_test_driver");

int RunKills(const QString& sampleTool, Engine engine, int kills) {
  const StressDatabase database(engine, sampleTool, 200);
  ExpectedOrders expected(database.storedOrders());
  Tally tally;
  std::mt19937_64 random(std::random_device{}());
  const quint64 seed = random();
  std::printf("kill test on %s: seed %llu\n", EngineName(engine).c_str(),
              static_cast<unsigned long long>(seed));
  random.seed(seed);
  qint64 lastVersion = 0;
  for (int kill = 1; kill <= kills; ++kill) {
    QProcess driver;
    driver.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    driver.start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--driver"), database.connectionString(kDriverName),
                  QString::number(random()), QString::number(lastVersion + 1)});
    if (!driver.waitForStarted()) {
      std::printf("kill test: the driver did not start\n");
      return 1;
    }
    const int delay = 50 + static_cast<int>(random() % 350);
    QThread::msleep(delay);
    driver.kill();
    driver.waitForFinished(-1);
    if (driver.exitStatus() == QProcess::NormalExit) {
      std::printf("kill test: the driver stopped by itself with code %d\n", driver.exitCode());
      return 1;
    }
    // On the server the killed process's session may still be finishing its last request.
    database.endSessionsOf(kDriverName);
    std::optional<Change> inFlight;
    QStringList problems = expected.apply(QString::fromUtf8(driver.readAllStandardOutput()), tally,
                                          inFlight, lastVersion);
    const QString integrity = database.integrityCheck();
    if (integrity != QStringLiteral("ok"))
      problems.append(QStringLiteral("integrity: ") + integrity);
    problems += expected.check(database.storedOrders(), inFlight, tally);
    if (!problems.isEmpty()) {
      std::printf("kill test: after kill %d (%d ms):\n  %s\n", kill, delay,
                  qPrintable(problems.join(QStringLiteral("\n  "))));
      return 1;
    }
  }
  std::printf(
      "kill test on %s: %d kills, integrity check ok after each, no half-written row; %d changes "
      "completed (%d edits, %d inserts, %d deletes), all stored; changes in flight at a kill: %d "
      "stored whole, %d not stored\n",
      EngineName(engine).c_str(), kills, tally.completed, tally.completedByKind[QLatin1Char('E')],
      tally.completedByKind[QLatin1Char('I')], tally.completedByKind[QLatin1Char('X')],
      tally.inFlightStored, tally.inFlightNotStored);
  return 0;
}

}  // namespace

// kill-test SAMPLE_TOOL sqlite|postgres [KILLS]; the driver: kill-test --driver CONNECTION SEED
// FIRST_VERSION
int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  const QStringList arguments = application.arguments();
  if (arguments.value(1) == QStringLiteral("--driver") && arguments.size() == 5) {
    try {
      RunDriver(arguments[2], arguments[3].toULongLong(), arguments[4].toLongLong());
    } catch (const core::Exception& failure) {
      std::fprintf(stderr, "kill test driver: %s\n", failure.what());
      return 3;  // a normal exit, which the parent reports
    }
  }
  if (arguments.size() < 3 || arguments.size() > 4) {
    std::fprintf(stderr, "usage: kill-test SAMPLE_TOOL sqlite|postgres [KILLS]\n");
    return 2;
  }
  return RunKills(arguments[1], EngineNamed(arguments[2]),
                  arguments.size() == 4 ? arguments[3].toInt() : 50);
}
