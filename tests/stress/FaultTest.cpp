// While a client posts edits and inserts through the data layer in a loop, the server it writes to
// is restarted, and the client's session is ended with pg_terminate_backend, again and again.
// Counts what became of every change: stored, lost, stored twice, refused (by what the message
// said), and recovered without a message. No change may be lost or stored twice, and every
// failure shown must say truthfully what happened to the change.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <atomic>
#include <cstdio>
#include <map>
#include <random>
#include <set>
#include <thread>

#include "OrdersTable.h"
#include "StoredOrders.h"
#include "TestServer.h"
#include "db/Connection.h"

namespace {

const QString kClientName = QStringLiteral("fault_test_client");
constexpr int kOrders = 30;
constexpr int kRestarts = 3;
constexpr int kTerminations = 6;
constexpr int kAttemptsPerChange = 40;  // a user posting again, 250 ms apart: ten seconds
constexpr qint64 kLongestRunMilliseconds = 90000;

// What the messages shown to the user may say, each true of the change it was shown for.
enum class Said { NothingStored, NotKnownYet, Other };

Said WhatWasSaid(const QString& message) {
  if (message.contains(QStringLiteral("nothing was stored"))) return Said::NothingStored;
  if (message.contains(QStringLiteral("not known yet")) ||
      message.contains(QStringLiteral("still not known"))) {
    return Said::NotKnownYet;
  }
  return Said::Other;
}

// Restarts the server and ends the client's session, in a random order at random moments.
class Disruptions {
 public:
  Disruptions(test_support::TestServer& server, quint64 seed) : server_(server), random_(seed) {}

  void start() {
    thread_ = std::thread([this] { run(); });
  }
  void join() { thread_.join(); }
  int count() const { return count_; }
  bool done() const { return done_; }
  int terminated() const { return terminated_; }
  QString failure() const { return failure_; }

 private:
  void run() {
    std::vector<bool> restarts(kRestarts, true);
    restarts.resize(kRestarts + kTerminations, false);
    std::shuffle(restarts.begin(), restarts.end(), random_);
    try {
      for (const bool restart : restarts) {
        QThread::msleep(800 + random_() % 1700);
        if (restart) {
          server_.restartServer();
        } else {
          terminated_ += server_.terminateSessions(kClientName);
        }
        ++count_;
      }
    } catch (const std::exception& failure) {
      failure_ = QString::fromUtf8(failure.what());
    }
    QThread::msleep(500);  // the client's next requests meet the last one too
    done_ = true;
  }

  test_support::TestServer& server_;
  std::mt19937_64 random_;
  std::thread thread_;
  std::atomic<int> count_{0};  // disruptions over
  std::atomic<int> terminated_{0};
  std::atomic<bool> done_{false};
  QString failure_;  // read after join()
};

struct Counts {
  int posted = 0;                    // changes the client set out to store
  int stored = 0;                    // shown as stored
  int givenUp = 0;                   // still refused after every attempt
  int recoveredSilently = 0;         // the first request after its session ended, without a message
  std::map<QString, int> refusedBy;  // messages shown, by their text
  int refusedNothingStored = 0;
  int refusedNotKnownYet = 0;
  int refusedOther = 0;
  int refreshes = 0;         // reads done
  int refreshesRefused = 0;  // reads refused while the server could not be reached
};

// Which disruptions the client got through without seeing a message: those over before a request
// that succeeded, with no refusal shown since the request that succeeded before it.
class Recoveries {
 public:
  explicit Recoveries(const Disruptions& disruptions) : disruptions_(disruptions) {}
  // Before each request.
  void starting() { overBeforeRequest_ = disruptions_.count(); }
  // After a request that succeeded; the disruptions it got through in silence.
  int succeeded() {
    const int passed = refusedSince_ ? 0 : overBeforeRequest_ - overAtLastSuccess_;
    overAtLastSuccess_ = overBeforeRequest_;
    refusedSince_ = false;
    return passed;
  }
  void refused() { refusedSince_ = true; }

 private:
  const Disruptions& disruptions_;
  int overBeforeRequest_ = 0;
  int overAtLastSuccess_ = 0;
  bool refusedSince_ = false;
};

// The client: one change after another, each posted again after a refusal, as a user would.
void RunClient(OrdersTable& orders, Disruptions& disruptions, std::mt19937_64& random,
               Counts& counts, std::map<qint64, qint64>& expected, std::set<qint64>& inserted) {
  QElapsedTimer clock;
  clock.start();
  Recoveries recoveries(disruptions);
  for (qint64 version = 1; !disruptions.done() && clock.elapsed() < kLongestRunMilliseconds;
       ++version) {
    const bool insert = random() % 10 < 3;
    ++counts.posted;
    bool stored = false;
    for (int attempt = 0; attempt < kAttemptsPerChange && !stored; ++attempt) {
      recoveries.starting();
      try {
        if (attempt == 0) {
          if (insert) {
            orders.table->Insert();
          } else {
            orders.table->First();
            orders.table->MoveBy(static_cast<int>(random() % kOrders));
            orders.table->Edit();
          }
          WriteVersion(orders, version);
        }
        orders.table->Post();
        stored = true;
        counts.recoveredSilently += recoveries.succeeded();
      } catch (const core::Exception& refusal) {
        recoveries.refused();
        const QString message = refusal.Message();
        ++counts.refusedBy[message.section(QLatin1Char(':'), 0, 0).left(120)];
        switch (WhatWasSaid(message)) {
          case Said::NothingStored:
            ++counts.refusedNothingStored;
            break;
          case Said::NotKnownYet:
            ++counts.refusedNotKnownYet;
            break;
          case Said::Other:
            ++counts.refusedOther;
            break;
        }
        QThread::msleep(250);
      }
    }
    if (!stored) {
      ++counts.givenUp;
      orders.table->Cancel();
      continue;
    }
    ++counts.stored;
    expected[orders.orderNumber->AsInteger()] = version;
    if (insert) inserted.insert(version);
    if (version % 10 == 0) {
      // A read now and then: Refresh is sent once more on a new connection when it is lost.
      recoveries.starting();
      try {
        orders.table->Refresh();
        ++counts.refreshes;
        counts.recoveredSilently += recoveries.succeeded();
      } catch (const core::Exception& refusal) {
        recoveries.refused();
        ++counts.refusedBy[QStringLiteral("Refresh: ") +
                           refusal.Message().section(QLatin1Char(':'), 0, 0).left(100)];
        ++counts.refreshesRefused;
      }
    }
    QThread::msleep(random() % 40);
  }
}

int RunFaults(const QString& sampleTool) {
  db::InitializeDatabaseLayer();
  StressDatabase database(Engine::Postgres, sampleTool, kOrders);
  std::map<qint64, qint64> expected;  // order number to the version last shown stored
  for (const auto& [key, order] : database.storedOrders()) expected[key] = 0;
  const quint64 seed = std::random_device{}();
  std::printf("fault test: seed %llu\n", static_cast<unsigned long long>(seed));
  std::mt19937_64 random(seed);
  OrdersTable orders(database.connectionString(kClientName));
  orders.table->Open();
  Disruptions disruptions(*database.server(), random());
  Counts counts;
  std::set<qint64> inserted;
  disruptions.start();
  try {
    RunClient(orders, disruptions, random, counts, expected, inserted);
  } catch (const core::Exception& failure) {
    disruptions.join();
    std::printf("fault test: the client failed outside a Post: %s\n", failure.what());
    return 1;
  }
  disruptions.join();
  if (!disruptions.failure().isEmpty()) {
    std::printf("fault test: %s\n", qPrintable(disruptions.failure()));
    return 1;
  }

  int lost = 0;
  int storedTwice = 0;
  int unexpected = 0;
  std::map<qint64, int> rowsOfVersion;
  const std::map<qint64, StoredOrder> stored = database.storedOrders();
  for (const auto& [key, order] : stored) {
    const std::optional<qint64> version = VersionOf(order);
    if (version) ++rowsOfVersion[*version];
    const auto wanted = expected.find(key);
    if (wanted == expected.end()) {
      ++unexpected;  // an insert never shown stored
    } else if (!version || *version != wanted->second) {
      ++lost;
    }
  }
  for (const auto& [key, version] : expected) {
    if (!stored.contains(key)) ++lost;
  }
  for (const qint64 version : inserted) {
    if (rowsOfVersion[version] > 1) storedTwice += rowsOfVersion[version] - 1;
  }

  std::printf(
      "fault test: %d disruptions (%d restarts, %d sessions ended by pg_terminate_backend)\n",
      disruptions.count(), kRestarts, disruptions.terminated());
  std::printf(
      "fault test: %d changes posted (%zu inserts): %d stored, %d lost, %d stored twice, %d "
      "given up, %d rows stored that were never shown stored; %d disruptions recovered from "
      "without "
      "a message\n",
      counts.posted, inserted.size(), counts.stored, lost, storedTwice, counts.givenUp, unexpected,
      counts.recoveredSilently);
  std::printf(
      "fault test: %d refusals of a change shown: %d said nothing was stored, %d said the outcome "
      "was not known yet, %d said something else; %d refreshes done, %d refused\n",
      counts.refusedNothingStored + counts.refusedNotKnownYet + counts.refusedOther,
      counts.refusedNothingStored, counts.refusedNotKnownYet, counts.refusedOther, counts.refreshes,
      counts.refreshesRefused);
  for (const auto& [message, times] : counts.refusedBy) {
    std::printf("fault test:   %dx %s\n", times, qPrintable(message));
  }
  const bool passed = lost == 0 && storedTwice == 0 && unexpected == 0 && counts.givenUp == 0 &&
                      counts.refusedOther == 0 && counts.recoveredSilently > 0;
  std::printf("fault test: %s\n", passed ? "passed" : "FAILED");
  return passed ? 0 : 1;
}

}  // namespace

// fault-test SAMPLE_TOOL, on the test server of its own (ORDERS_TEST_FAULT_SERVER_PROPERTIES)
int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  if (application.arguments().size() != 2) {
    std::fprintf(stderr, "usage: fault-test SAMPLE_TOOL\n");
    return 2;
  }
  try {
    return RunFaults(application.arguments()[1]);
  } catch (const std::exception& failure) {
    std::printf("fault test: %s\n", failure.what());
    return 1;
  }
}
