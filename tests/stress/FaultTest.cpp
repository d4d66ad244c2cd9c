// While two clients take turns posting edits and inserts through the data layer, the server they
// write to is restarted, crashed (every process killed at once, then recovered from its log) and
// the clients' sessions are ended with pg_terminate_backend, again and again. A crash lets the
// server give a transaction id out again, often to the other client. Counts what became of every
// change: stored, lost (shown stored but not stored), stored twice, refused (by what the message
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
#include "db/api/Connection.h"

namespace {

const QString kClientName = QStringLiteral("fault_test_client");
constexpr int kOrders = 30;
constexpr int kRestarts = 2;
constexpr int kCrashes = 3;
constexpr int kTerminations = 5;
constexpr int kAttemptsPerChange = 80;  // a user posting again, 125 ms apart: ten seconds
constexpr qint64 kLongestRunMilliseconds = 90000;

// What the messages shown to the user may say, each true of the change it was shown for.
enum class Said { NothingStored, NotKnownYet, CannotTell, Other };

Said WhatWasSaid(const QString& message) {
  if (message.contains(QStringLiteral("cannot be told"))) return Said::CannotTell;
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
  enum class Disruption { Restart, Crash, Termination };

  void run() {
    std::vector<Disruption> disruptions(kRestarts, Disruption::Restart);
    disruptions.resize(kRestarts + kCrashes, Disruption::Crash);
    disruptions.resize(kRestarts + kCrashes + kTerminations, Disruption::Termination);
    std::shuffle(disruptions.begin(), disruptions.end(), random_);
    try {
      for (const Disruption disruption : disruptions) {
        QThread::msleep(800 + random_() % 1700);
        switch (disruption) {
          case Disruption::Restart:
            server_.restartServer();
            break;
          case Disruption::Crash:
            server_.crashServer();
            break;
          case Disruption::Termination:
            terminated_ += server_.terminateSessions(kClientName);
            break;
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
  int refusedCannotTell = 0;  // given up, as the message says, to look first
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

// What the clients were told was stored, and what may or may not be.
struct Outcomes {
  std::map<qint64, qint64> expected;  // order number to the version last shown stored
  std::set<qint64> inserted;          // versions of the orders shown inserted
  std::set<qint64> eitherWay;         // versions the user was told cannot be told
};

// One user: one change after another, each posted again after a refusal, as a user would. It
// edits only the orders whose number has its parity, so that the two never change the same row.
class Client {
 public:
  Client(const QString& connectionString, int parity, const Disruptions& disruptions)
      : parity_(parity), orders_(connectionString), recoveries_(disruptions) {
    orders_.table->Open();
  }

  // One attempt at the change under way, after starting a new one when none is.
  void takeTurn(std::mt19937_64& random, qint64& lastVersion, Counts& counts, Outcomes& outcomes) {
    if (!pending_) startChange(random, lastVersion, counts);
    recoveries_.starting();
    try {
      orders_.table->Post();
    } catch (const core::Exception& refusal) {
      refused(refusal.Message(), counts, outcomes);
      return;
    }
    pending_ = false;
    counts.recoveredSilently += recoveries_.succeeded();
    ++counts.stored;
    outcomes.expected[orders_.orderNumber->AsInteger()] = version_;
    if (insert_) outcomes.inserted.insert(version_);
    if (version_ / 2 % 10 == 0) refresh(counts);
  }

 private:
  void startChange(std::mt19937_64& random, qint64& lastVersion, Counts& counts) {
    ++lastVersion;
    version_ = lastVersion * 2 + parity_;
    insert_ = random() % 10 < 3;
    attempts_ = 0;
    pending_ = true;
    ++counts.posted;
    if (insert_) {
      orders_.table->Insert();
    } else {
      moveToAnOrderOfMine(static_cast<int>(random() % kOrders));
      orders_.table->Edit();
    }
    WriteVersion(orders_, version_);
  }

  void moveToAnOrderOfMine(int start) {
    data::TADOTable& table = *orders_.table;
    table.First();
    table.MoveBy(start);
    for (int step = 0; step < 2 * table.RecordCount(); ++step) {
      if (orders_.orderNumber->AsInteger() % 2 == parity_) return;
      if (table.Eof()) {
        table.First();
      } else {
        table.Next();
      }
    }
  }

  void refused(const QString& message, Counts& counts, Outcomes& outcomes) {
    recoveries_.refused();
    ++counts.refusedBy[message.section(QLatin1Char(':'), 0, 0).left(120)];
    ++attempts_;
    switch (WhatWasSaid(message)) {
      case Said::NothingStored:
        ++counts.refusedNothingStored;
        break;
      case Said::NotKnownYet:
        ++counts.refusedNotKnownYet;
        break;
      case Said::CannotTell:
        // The user is told to look before posting again: this one goes either way.
        ++counts.refusedCannotTell;
        outcomes.eitherWay.insert(version_);
        giveUp();
        return;
      case Said::Other:
        ++counts.refusedOther;
        break;
    }
    if (attempts_ == kAttemptsPerChange) {
      ++counts.givenUp;
      giveUp();
    }
    QThread::msleep(125);
  }

  void giveUp() {
    orders_.table->Cancel();
    pending_ = false;
  }

  // A read now and then: Refresh is sent once more on a new connection when it is lost.
  void refresh(Counts& counts) {
    recoveries_.starting();
    try {
      orders_.table->Refresh();
      ++counts.refreshes;
      counts.recoveredSilently += recoveries_.succeeded();
    } catch (const core::Exception& refusal) {
      recoveries_.refused();
      ++counts.refusedBy[QStringLiteral("Refresh: ") +
                         refusal.Message().section(QLatin1Char(':'), 0, 0).left(100)];
      ++counts.refreshesRefused;
    }
  }

  int parity_;
  OrdersTable orders_;
  Recoveries recoveries_;
  bool pending_ = false;  // a change is under way, posted `attempts_` times so far
  bool insert_ = false;
  qint64 version_ = 0;  // of the change under way: odd for one client, even for the other
  int attempts_ = 0;
};

// The two clients take turns, one attempt each, so that one of them posts while the other's
// change waits to be settled.
void RunClients(Client& first, Client& second, Disruptions& disruptions, std::mt19937_64& random,
                Counts& counts, Outcomes& outcomes) {
  QElapsedTimer clock;
  clock.start();
  qint64 lastVersion = 0;
  for (int turn = 0; !disruptions.done() && clock.elapsed() < kLongestRunMilliseconds; ++turn) {
    (turn % 2 == 0 ? first : second).takeTurn(random, lastVersion, counts, outcomes);
    QThread::msleep(random() % 20);
  }
}

int RunFaults(const QString& sampleTool) {
  db::InitializeDatabaseLayer();
  StressDatabase database(Engine::Postgres, sampleTool, kOrders);
  Outcomes outcomes;
  for (const auto& [key, order] : database.storedOrders()) outcomes.expected[key] = 0;
  const quint64 seed = std::random_device{}();
  std::printf("fault test: seed %llu\n", static_cast<unsigned long long>(seed));
  std::mt19937_64 random(seed);
  Disruptions disruptions(*database.server(), random());
  Client first(database.connectionString(kClientName), 0, disruptions);
  Client second(database.connectionString(kClientName), 1, disruptions);
  Counts counts;
  disruptions.start();
  try {
    RunClients(first, second, disruptions, random, counts, outcomes);
  } catch (const core::Exception& failure) {
    disruptions.join();
    std::printf("fault test: a client failed outside a Post: %s\n", failure.what());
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
    const bool eitherWay = version && outcomes.eitherWay.contains(*version);
    const auto wanted = outcomes.expected.find(key);
    if (wanted == outcomes.expected.end()) {
      if (!eitherWay) ++unexpected;  // an insert never shown stored
    } else if ((!version || *version != wanted->second) && !eitherWay) {
      ++lost;
    }
  }
  for (const auto& [key, version] : outcomes.expected) {
    if (!stored.contains(key)) ++lost;
  }
  for (const auto& [version, rows] : rowsOfVersion) {
    if (version != 0 && rows > 1) storedTwice += rows - 1;  // 0: the sample's own rows
  }

  std::printf(
      "fault test: %d disruptions (%d restarts, %d crashes, %d sessions ended by "
      "pg_terminate_backend)\n",
      disruptions.count(), kRestarts, kCrashes, disruptions.terminated());
  std::printf(
      "fault test: %d changes posted (%zu inserts) by two clients: %d stored, %d lost (shown "
      "stored but not stored), %d stored twice, %d given up, %d rows stored that were never shown "
      "stored; %d disruptions recovered from without a message\n",
      counts.posted, outcomes.inserted.size(), counts.stored, lost, storedTwice, counts.givenUp,
      unexpected, counts.recoveredSilently);
  std::printf(
      "fault test: %d refusals of a change shown: %d said nothing was stored, %d said the outcome "
      "was not known yet, %d said it cannot be told (given up to look first), %d said something "
      "else; %d refreshes done, %d refused\n",
      counts.refusedNothingStored + counts.refusedNotKnownYet + counts.refusedCannotTell +
          counts.refusedOther,
      counts.refusedNothingStored, counts.refusedNotKnownYet, counts.refusedCannotTell,
      counts.refusedOther, counts.refreshes, counts.refreshesRefused);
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
