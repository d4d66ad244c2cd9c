#pragma once

#include <benchmark/benchmark.h>

#include <QString>
#include <limits>

#include "BenchDatabases.h"
#include "db/api/Connection.h"

// From the open of the orders table to the values of one row there, at `place` (0 the first, 1
// the last), as a user who opens the table, presses Ctrl+End or drops the thumb waits for them.
inline void TimeOpenUntilRow(benchmark::State& state, db::Connection& connection, double place) {
  for (auto _ : state) {
    auto cursor = connection.openTable(QString::fromUtf8(kOrdersTable));
    if (place > 0) cursor->fetchUntil(std::numeric_limits<int>::max());  // every row counted
    const int row = static_cast<int>((cursor->rowCount() - 1) * place);
    cursor->waitForRow(row);
    benchmark::DoNotOptimize(cursor->value(row, 0));
    state.PauseTiming();  // the rest of the fetch and releasing the rows are not part of it
    cursor.reset();
    state.ResumeTiming();
  }
}

// A fixed number of opens: the rest of each fetch, stopped untimed, would make the timed part of
// many opens last minutes.
inline void UntilRowCounts(benchmark::internal::Benchmark* benchmark) {
  benchmark->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(20);
}
