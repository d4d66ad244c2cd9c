// The whole orders table read as barely as each library allows, once per call, at the one order
// count a whole-program benchmark asks for (bench/first_rows.py): that script times the program's
// last row against these. They are registered only when ORDERS_BENCH_WHOLE_TABLE_ORDERS names the
// count, so a plain run of the benchmarks is unchanged.
//   WholeTableSqliteLoop/N: steps the select on the sample file and reads every column as
//                           stored, texts as UTF-8 (as BareSqliteLoopUtf8 does, at any count).
//   WholeTableCopyLoop/N:   receives the table as COPY text, which is how the program's server
//                           engine reads it, from the server in ORDERS_BENCH_COPY_CONNINFO (the
//                           connection is made before the clock starts).
#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "BareSqliteLoop.h"
#include "BenchDatabases.h"

namespace {

struct ConnectionCloser {
  void operator()(PGconn* connection) const { PQfinish(connection); }
};
struct ResultCloser {
  void operator()(PGresult* result) const { PQclear(result); }
};
using Result = std::unique_ptr<PGresult, ResultCloser>;

void WholeTableSqliteLoop(benchmark::State& state) {
  BareLoop(state, ReadUtf8Text);
}

// One COPY of the table; the bytes received, or -1 with the server's message in `failure`.
std::int64_t CopyTable(PGconn* connection, std::string& failure) {
  const std::string copy = std::string("COPY (") + kSelectOrders + ") TO STDOUT";
  if (Result started(PQexec(connection, copy.c_str()));
      PQresultStatus(started.get()) != PGRES_COPY_OUT) {
    failure = PQresultErrorMessage(started.get());
    return -1;
  }
  std::int64_t bytes = 0;
  char* line = nullptr;
  int length = 0;
  while ((length = PQgetCopyData(connection, &line, 0)) > 0) {
    bytes += length;
    PQfreemem(line);
  }
  if (Result ended(PQgetResult(connection)); PQresultStatus(ended.get()) != PGRES_COMMAND_OK) {
    failure = PQresultErrorMessage(ended.get());
    return -1;
  }
  while (Result rest{PQgetResult(connection)}) {
  }
  return bytes;
}

void WholeTableCopyLoop(benchmark::State& state) {
  const char* conninfo = std::getenv("ORDERS_BENCH_COPY_CONNINFO");
  if (conninfo == nullptr) {
    state.SkipWithError("ORDERS_BENCH_COPY_CONNINFO is not set");
    return;
  }
  const std::unique_ptr<PGconn, ConnectionCloser> connection(PQconnectdb(conninfo));
  if (PQstatus(connection.get()) != CONNECTION_OK) {
    state.SkipWithError(PQerrorMessage(connection.get()));
    return;
  }
  std::int64_t bytes = 0;
  for (auto _ : state) {
    std::string failure;
    bytes = CopyTable(connection.get(), failure);
    if (bytes < 0) {
      state.SkipWithError(failure.c_str());
      return;
    }
  }
  state.counters["rows"] = static_cast<double>(state.range(0));
  state.counters["copy_bytes"] = static_cast<double>(bytes);
}

// Each call reads the table once: the script interleaves its calls with the program's runs.
[[maybe_unused]] const bool kRegistered = [] {
  const char* orders = std::getenv("ORDERS_BENCH_WHOLE_TABLE_ORDERS");
  if (orders == nullptr) return false;
  const long count = std::strtol(orders, nullptr, 10);
  if (count <= 0) return false;
  for (auto* registered :
       {benchmark::RegisterBenchmark("WholeTableSqliteLoop", WholeTableSqliteLoop),
        benchmark::RegisterBenchmark("WholeTableCopyLoop", WholeTableCopyLoop)}) {
    registered->Arg(count)->Iterations(1)->Unit(benchmark::kMillisecond);
  }
  return true;
}();

}  // namespace
