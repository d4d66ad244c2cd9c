// Opening the whole orders table on a PostgreSQL server: this program's cursor (and the data
// layer's table on it) side by side with a bare libpq loop that reads the same select in
// single-row mode and touches every value. Counters give the memory the open table holds against
// the bytes of its values, and the process's peak resident memory during the open against what
// it holds afterwards.
#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <malloc.h>

#include <limits>
#include <optional>
#include <stdexcept>

#include "BenchDatabases.h"
#include "BenchServer.h"
#include "OpenUntilRow.h"
#include "db/api/Connection.h"

#ifdef ORDERS_BENCH_DATA_LAYER
#include "data/ADOConnection.h"
#include "data/ADOTable.h"
#endif

namespace {

// How an open is measured. Timed: as a program opens it again and again, reusing the memory the
// last open freed. Fresh memory: every free page goes back to the system before each open, as in
// a program that opens the table once, so that the process's resident memory shows the peak the
// open reached and what it holds afterwards.
enum class Measure { Timed, FreshMemory };

// What an open measured: the resident memory before it, at its peak and after it.
struct OpenMemory {
  ResidentMemory before;
  ResidentMemory after;
};

// `heldBytes`: what the open table counts it holds, where it tells.
void ReportServerMemory(benchmark::State& state, Measure measure, const OpenMemory& memory,
                        std::optional<std::int64_t> heldBytes) {
  const double valueBytes = static_cast<double>(OrdersValueBytes(static_cast<int>(state.range(0))));
  const double heldResident =
      static_cast<double>(memory.after.currentBytes - memory.before.currentBytes);
  const double peakResident =
      static_cast<double>(memory.after.peakBytes - memory.before.currentBytes);
  state.counters["rows"] = static_cast<double>(state.range(0));
  state.counters["value_bytes"] = valueBytes;
  if (heldBytes) {
    state.counters["held_bytes"] = static_cast<double>(*heldBytes);
    state.counters["held_per_value_byte"] = static_cast<double>(*heldBytes) / valueBytes;
  }
  if (measure != Measure::FreshMemory) return;
  state.counters["resident_held_bytes"] = heldResident;
  state.counters["resident_held_per_value_byte"] = heldResident / valueBytes;
  state.counters["resident_peak_bytes"] = peakResident;
  // Above 1 by what the open needed only while it ran.
  state.counters["peak_per_held"] = peakResident / heldResident;
}

// The server's processor time over a benchmark's iterations, per iteration.
class ServerCpu {
 public:
  explicit ServerCpu(int pid) : pid_(pid), start_(pid ? ProcessCpuMilliseconds(pid) : 0) {}
  void report(benchmark::State& state) const {
    if (pid_ == 0) return;
    state.counters["server_cpu_ms"] = benchmark::Counter(ProcessCpuMilliseconds(pid_) - start_,
                                                         benchmark::Counter::kAvgIterations);
  }

 private:
  int pid_;
  double start_;
};

// Pauses the clock while memory is read, so that the reading is not timed.
class MemoryProbe {
 public:
  MemoryProbe(benchmark::State& state, Measure measure) : state_(state), measure_(measure) {}
  void beforeOpen() {
    state_.PauseTiming();
    if (measure_ == Measure::FreshMemory) malloc_trim(0);
    ResetPeakResidentBytes();
    memory_.before = ReadResidentMemory();
    state_.ResumeTiming();
  }
  // Leaves the clock paused: what follows (releasing the rows) is not part of opening.
  void afterOpen() {
    state_.PauseTiming();
    memory_.after = ReadResidentMemory();
  }
  const OpenMemory& memory() const { return memory_; }

 private:
  benchmark::State& state_;
  Measure measure_;
  OpenMemory memory_;
};

void BareLibpqLoop(benchmark::State& state) {
  const auto orderCount = static_cast<int>(state.range(0));
  PGconn* connection = nullptr;
  try {
    OrdersValueBytes(orderCount);
    connection = PQconnectdb(BenchServerSchemaConninfo(orderCount).c_str());
  } catch (const std::runtime_error& failure) {
    state.SkipWithError(failure.what());
    return;
  }
  if (PQstatus(connection) != CONNECTION_OK) {
    state.SkipWithError(PQerrorMessage(connection));
    PQfinish(connection);
    return;
  }
  const ServerCpu serverCpu(PQbackendPID(connection));
  for (auto _ : state) {
    PQsendQuery(connection, kSelectOrders);
    PQsetSingleRowMode(connection);
    std::int64_t checksum = 0;
    while (PGresult* result = PQgetResult(connection)) {
      if (PQresultStatus(result) == PGRES_SINGLE_TUPLE) {
        const int columns = PQnfields(result);
        for (int column = 0; column < columns; ++column) {
          const char* value = PQgetvalue(result, 0, column);
          checksum += PQgetlength(result, 0, column) + value[0];
        }
      }
      PQclear(result);
    }
    benchmark::DoNotOptimize(checksum);
  }
  serverCpu.report(state);
  PQfinish(connection);
  state.counters["rows"] = static_cast<double>(orderCount);
}

void ServerCursorOpenTable(benchmark::State& state, Measure measure) {
  const auto orderCount = static_cast<int>(state.range(0));
  std::unique_ptr<db::Connection> connection;
  try {
    OrdersValueBytes(orderCount);
    connection = db::OpenConnection(BenchServerConnectionString(orderCount));
  } catch (const std::exception& failure) {
    state.SkipWithError(failure.what());
    return;
  }
  MemoryProbe probe(state, measure);
  const ServerCpu serverCpu(ProgramServerProcess(orderCount));
  std::int64_t heldBytes = 0;
  for (auto _ : state) {
    probe.beforeOpen();
    auto cursor = connection->openTable(QString::fromUtf8(kOrdersTable));
    cursor->waitForEveryRow();  // the last row stored
    probe.afterOpen();
    heldBytes = static_cast<std::int64_t>(cursor->memoryBytes());
    benchmark::DoNotOptimize(cursor->rowCount());
    cursor.reset();
    state.ResumeTiming();
  }
  serverCpu.report(state);
  ReportServerMemory(state, measure, probe.memory(), heldBytes);
}

// From the open to the values of one row there (see OpenUntilRow.h).
void ServerCursorOpenUntilRow(benchmark::State& state, double place) {
  const auto orderCount = static_cast<int>(state.range(0));
  std::unique_ptr<db::Connection> connection;
  try {
    connection = db::OpenConnection(BenchServerConnectionString(orderCount));
  } catch (const std::exception& failure) {
    state.SkipWithError(failure.what());
    return;
  }
  TimeOpenUntilRow(state, *connection, place);
}

#ifdef ORDERS_BENCH_DATA_LAYER
void ServerDataLayerOpenTable(benchmark::State& state, Measure measure) {
  const auto orderCount = static_cast<int>(state.range(0));
  core::TComponent owner(nullptr);
  auto* connection = new data::TADOConnection(&owner);
  auto* table = new data::TADOTable(&owner);
  try {
    OrdersValueBytes(orderCount);
    connection->SetConnectionString(BenchServerConnectionString(orderCount));
    connection->SetLoginPrompt(false);
    table->SetConnection(connection);
    table->SetCursorType(data::TCursorType::ctStatic);
    table->SetTableName(QString::fromUtf8(kOrdersTable));
    connection->Open();
  } catch (const std::exception& failure) {
    state.SkipWithError(failure.what());
    return;
  }
  MemoryProbe probe(state, measure);
  const ServerCpu serverCpu(ProgramServerProcess(orderCount));
  for (auto _ : state) {
    probe.beforeOpen();
    table->Open();
    probe.afterOpen();
    benchmark::DoNotOptimize(table->Active());
    table->Close();
    state.ResumeTiming();
  }
  serverCpu.report(state);
  ReportServerMemory(state, measure, probe.memory(), std::nullopt);
}
#endif

void ServerOrderCounts(benchmark::internal::Benchmark* benchmark) {
  benchmark->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->MinTime(2.0);
}

}  // namespace

BENCHMARK(BareLibpqLoop)->Apply(ServerOrderCounts);
BENCHMARK_CAPTURE(ServerCursorOpenUntilRow, First, 0.0)->Apply(UntilRowCounts);
BENCHMARK_CAPTURE(ServerCursorOpenUntilRow, Middle, 0.5)->Apply(UntilRowCounts);
BENCHMARK_CAPTURE(ServerCursorOpenUntilRow, Last, 1.0)->Apply(UntilRowCounts);
BENCHMARK_CAPTURE(ServerCursorOpenTable, Timed, Measure::Timed)->Apply(ServerOrderCounts);
BENCHMARK_CAPTURE(ServerCursorOpenTable, FreshMemory, Measure::FreshMemory)
    ->Apply(ServerOrderCounts);
#ifdef ORDERS_BENCH_DATA_LAYER
BENCHMARK_CAPTURE(ServerDataLayerOpenTable, Timed, Measure::Timed)->Apply(ServerOrderCounts);
BENCHMARK_CAPTURE(ServerDataLayerOpenTable, FreshMemory, Measure::FreshMemory)
    ->Apply(ServerOrderCounts);
#endif
