// Two processes increment counters on the same few rows through the data layer for a while; no
// update may be lost, a refusal may only be the optimistic or the locked one, and no request may
// wait longer than the busy timeout (the lock timeout on the server). Runs on either engine.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <random>

#include "OrdersTable.h"
#include "StoredOrders.h"
#include "db/api/Connection.h"

namespace {

constexpr int kCounterRows = 3;  // the first orders of the file
const QString kOptimisticMessage = QStringLiteral(
    "Row cannot be located for updating. Some values may have been changed since it was last read");
const PerEngine kLockedMessage{
    QStringLiteral(
        "The database file is locked by another program that is changing it, and it did not let go "
        "within 3 seconds; nothing was stored. Try again when the other program has finished "
        "(database is locked)"),
    QStringLiteral("The row is locked by another user who is changing it; try again when they "
                   "have finished")};
constexpr qint64 kBusyTimeoutMilliseconds =
    3000;  // SQLite's busy timeout, the server's lock_timeout
// A request that waits out the busy timeout still has its own work to do on a loaded machine.
constexpr qint64 kLongestAllowedMilliseconds = kBusyTimeoutMilliseconds + 2000;

// ---- one writer ----

struct WriterCounts {
  int successes = 0;
  int optimisticRefusals = 0;
  int lockedRefusals = 0;
  qint64 longestRequestMilliseconds = 0;
};

// Runs `request`, timing it; a refusal with one of the expected messages is counted, any other
// failure passes on.
template <typename Request>
bool Attempt(Engine engine, WriterCounts& counts, Request request) {
  QElapsedTimer timer;
  timer.start();
  bool done = true;
  try {
    request();
  } catch (const core::Exception& refusal) {
    if (refusal.Message().endsWith(kOptimisticMessage)) {
      ++counts.optimisticRefusals;
    } else if (refusal.Message().endsWith(kLockedMessage.on(engine))) {
      ++counts.lockedRefusals;
    } else {
      throw;
    }
    done = false;
  }
  counts.longestRequestMilliseconds = std::max(counts.longestRequestMilliseconds, timer.elapsed());
  return done;
}

int RunWriter(const QString& connectionString, Engine engine, int seconds, quint64 seed) {
  db::InitializeDatabaseLayer();
  OrdersTable orders(connectionString);
  WriterCounts counts;
  std::mt19937_64 random(seed);
  try {
    orders.table->Open();
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < seconds * 1000) {
      if (!Attempt(engine, counts, [&] { orders.table->Refresh(); })) continue;
      orders.table->First();
      orders.table->MoveBy(static_cast<int>(random() % kCounterRows));
      orders.table->Edit();
      orders.employeeNumber->SetAsInteger(orders.employeeNumber->AsInteger() + 1);
      if (Attempt(engine, counts, [&] { orders.table->Post(); })) {
        ++counts.successes;
      } else {
        orders.table->Cancel();
      }
      // A pause between requests, as between a user's edits, lets the other writer take the lock.
      QThread::msleep(random() % 4);
    }
  } catch (const core::Exception& failure) {
    std::fprintf(stderr, "writer: unexpected failure: %s\n", failure.what());
    return 3;
  }
  std::printf("%d %d %d %lld\n", counts.successes, counts.optimisticRefusals, counts.lockedRefusals,
              static_cast<long long>(counts.longestRequestMilliseconds));
  return 0;
}

// ---- the parent ----

// Every row counts: the writers' first rows are the first the table returns, which on the server
// is not always the same rows.
qint64 CounterSum(const StressDatabase& database) {
  qint64 sum = 0;
  for (const auto& [key, order] : database.storedOrders()) sum += order.employeeNumber;
  return sum;
}

std::optional<WriterCounts> CountsOf(QProcess& writer) {
  writer.waitForFinished(-1);
  if (writer.exitStatus() != QProcess::NormalExit || writer.exitCode() != 0) return std::nullopt;
  const QStringList numbers =
      QString::fromUtf8(writer.readAllStandardOutput()).split(QLatin1Char(' '));
  if (numbers.size() != 4) return std::nullopt;
  return WriterCounts{numbers[0].toInt(), numbers[1].toInt(), numbers[2].toInt(),
                      numbers[3].trimmed().toLongLong()};
}

int RunTwoWriters(const QString& sampleTool, Engine engine, int seconds) {
  const StressDatabase database(engine, sampleTool, 10);
  const qint64 startSum = CounterSum(database);
  std::printf("two writers on %s\n", EngineName(engine).c_str());
  QProcess writers[2];
  std::random_device seeds;
  for (QProcess& writer : writers) {
    writer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    writer.start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--writer"), database.connectionString(QStringLiteral("writer")),
                  EngineArgument(engine), QString::number(seconds), QString::number(seeds())});
  }
  const std::optional<WriterCounts> first = CountsOf(writers[0]);
  const std::optional<WriterCounts> second = CountsOf(writers[1]);
  if (!first || !second) {
    std::printf("two writers: a writer failed\n");
    return 1;
  }
  const qint64 endSum = CounterSum(database);
  const qint64 longest =
      std::max(first->longestRequestMilliseconds, second->longestRequestMilliseconds);
  for (const WriterCounts* counts : {&*first, &*second}) {
    std::printf(
        "two writers: writer %d: %d increments stored, %d optimistic refusals, %d locked "
        "refusals, longest request %lld ms\n",
        counts == &*first ? 1 : 2, counts->successes, counts->optimisticRefusals,
        counts->lockedRefusals, static_cast<long long>(counts->longestRequestMilliseconds));
  }
  std::printf("two writers: counters %lld at the start + %d + %d increments = %lld; stored %lld\n",
              static_cast<long long>(startSum), first->successes, second->successes,
              static_cast<long long>(startSum + first->successes + second->successes),
              static_cast<long long>(endSum));
  bool passed = true;
  if (endSum != startSum + first->successes + second->successes) {
    std::printf("two writers: updates were lost\n");
    passed = false;
  }
  if (longest > kLongestAllowedMilliseconds) {
    std::printf("two writers: a request waited longer than the busy timeout of %lld ms\n",
                static_cast<long long>(kBusyTimeoutMilliseconds));
    passed = false;
  }
  return passed ? 0 : 1;
}

}  // namespace

// two-writers-test SAMPLE_TOOL sqlite|postgres [SECONDS]; a writer: two-writers-test --writer
// CONNECTION ENGINE SECONDS SEED
int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  const QStringList arguments = application.arguments();
  if (arguments.value(1) == QStringLiteral("--writer") && arguments.size() == 6) {
    return RunWriter(arguments[2], EngineNamed(arguments[3]), arguments[4].toInt(),
                     arguments[5].toULongLong());
  }
  if (arguments.size() < 3 || arguments.size() > 4) {
    std::fprintf(stderr, "usage: two-writers-test SAMPLE_TOOL sqlite|postgres [SECONDS]\n");
    return 2;
  }
  return RunTwoWriters(arguments[1], EngineNamed(arguments[2]),
                       arguments.size() == 4 ? arguments[3].toInt() : 10);
}
