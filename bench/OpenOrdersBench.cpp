// Opening the whole orders table: this program's cursor (and the data layer's table on it) side
// by side with bare SQLite loops that step the same select and read every column, texts as UTF-16
// and as UTF-8. Counters give the memory the open table holds against the bytes of its values.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QString>
#include <limits>

#include "BareSqliteLoop.h"
#include "BenchDatabases.h"
#include "OpenUntilRow.h"
#include "db/api/Connection.h"

#ifdef ORDERS_BENCH_DATA_LAYER
#include "data/ADOConnection.h"
#include "data/ADOTable.h"
#include "data/BCDField.h"
#include "data/DateTimeField.h"
#include "data/IntegerFields.h"
#include "data/WideStringField.h"
#endif

namespace {

// BenchDatabasePath() may first have to make the sample file, so call this before a timed loop,
// never inside one.
QString ConnectionStringFor(int orderCount) {
  return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") +
         QString::fromStdString(BenchDatabasePath(orderCount));
}

// Both ratios divide by the bytes of the values alone: 150 MB held for 100 MB of values gives 1.5.
// The callers overwrite their figures on each pass, so what arrives here is from the last
// iteration.
void ReportMemory(benchmark::State& state, std::int64_t heldBytes, std::int64_t heapBytes) {
  const auto orderCount = static_cast<int>(state.range(0));
  const double valueBytes = static_cast<double>(OrdersValueBytes(orderCount));
  state.counters["value_bytes"] = valueBytes;
  state.counters["held_bytes"] = static_cast<double>(heldBytes);
  state.counters["heap_bytes"] = static_cast<double>(heapBytes);
  state.counters["held_per_value_byte"] = static_cast<double>(heldBytes) / valueBytes;
  state.counters["heap_per_value_byte"] = static_cast<double>(heapBytes) / valueBytes;
  state.counters["rows"] = orderCount;
}

void BareSqliteLoop(benchmark::State& state) {
  OrdersValueBytes(static_cast<int>(state.range(0)));
  // The text16 call comes first because it converts the stored UTF-8; bytes16 then gives the size
  // of that converted text. Five ASCII characters add 10 to the checksum here and 5 in the UTF-8
  // loop, so the two checksums differ.
  BareLoop(state, [](sqlite3_stmt* statement, int column) {
    benchmark::DoNotOptimize(sqlite3_column_text16(statement, column));
    return sqlite3_column_bytes16(statement, column);
  });
}

void BareSqliteLoopUtf8(benchmark::State& state) {
  BareLoop(state, ReadUtf8Text);
}

void CursorOpenTable(benchmark::State& state) {
  const auto orderCount = static_cast<int>(state.range(0));
  OrdersValueBytes(orderCount);
  auto connection = db::OpenConnection(ConnectionStringFor(orderCount));
  std::int64_t heldBytes = 0;
  std::int64_t heapBytes = 0;
  for (auto _ : state) {
    // No cursor is open at this point, since the previous pass released its own, so the difference
    // taken below belongs to this open alone.
    const std::int64_t heapBefore = HeapBytesInUse();
    auto cursor = connection->openTable(QString::fromUtf8(kOrdersTable));
    cursor->waitForEveryRow();  // the last row stored
    heapBytes = HeapBytesInUse() - heapBefore;
    heldBytes = static_cast<std::int64_t>(cursor->memoryBytes());
    benchmark::DoNotOptimize(cursor->rowCount());
    state.PauseTiming();  // releasing the rows is not part of opening
    // Released by hand because the destructor would otherwise run at the end of the loop body,
    // after ResumeTiming(), and be timed.
    cursor.reset();
    state.ResumeTiming();
  }
  ReportMemory(state, heldBytes, heapBytes);
}

// The first, the middle and the last row (see OpenUntilRow.h).
void CursorOpenUntilRow(benchmark::State& state, double place) {
  const auto orderCount = static_cast<int>(state.range(0));
  OrdersValueBytes(orderCount);
  auto connection = db::OpenConnection(ConnectionStringFor(orderCount));
  TimeOpenUntilRow(state, *connection, place);
  state.counters["rows"] = orderCount;
}

// A place of 0 makes TimeOpenUntilRow() skip fetchUntil(), so this one does not wait for every row
// to be counted.
void CursorOpenUntilFirstRow(benchmark::State& state) {
  CursorOpenUntilRow(state, 0.0);
}
// With 100000 orders the row is 99999 * 0.5 = 49999.5, cut to index 49999.
void CursorOpenUntilMiddleRow(benchmark::State& state) {
  CursorOpenUntilRow(state, 0.5);
}
void CursorOpenUntilLastRow(benchmark::State& state) {
  CursorOpenUntilRow(state, 1.0);
}

#ifdef ORDERS_BENCH_DATA_LAYER
// The orders table's fourteen persistent fields, as the orders window declares them.
void AddOrderFields(core::TComponent& owner, data::TADOTable& table) {
  // Size 0 means that none is given and the field keeps its own, as for the numbers and dates;
  // only the text fields pass one.
  const auto add = [&](data::TField* field, const char* name, int size = 0) {
    field->SetFieldName(QString::fromUtf8(name));
    if (size > 0) field->SetSize(size);
    field->SetParentComponent(&table);
  };
  add(new data::TAutoIncField(&owner), "訂單號碼");
  add(new data::TWideStringField(&owner), "客戶編號", 5);
  add(new data::TIntegerField(&owner), "員工編號");
  add(new data::TDateTimeField(&owner), "訂單日期");
  add(new data::TDateTimeField(&owner), "要貨日期");
  add(new data::TDateTimeField(&owner), "送貨日期");
  add(new data::TIntegerField(&owner), "送貨方式");
  add(new data::TBCDField(&owner), "運費");
  add(new data::TWideStringField(&owner), "收貨人", 40);
  add(new data::TWideStringField(&owner), "送貨地址", 60);
  add(new data::TWideStringField(&owner), "送貨城市", 15);
  add(new data::TWideStringField(&owner), "送貨行政區", 15);
  add(new data::TWideStringField(&owner), "送貨郵遞區號", 10);
  add(new data::TWideStringField(&owner), "送貨國家地區", 15);
}

// The connection and the fields are set up once before the loop, so the time covers table->Open()
// and the two heap readings around it, not connecting.
void DataLayerOpenTable(benchmark::State& state, bool persistentFields) {
  const auto orderCount = static_cast<int>(state.range(0));
  OrdersValueBytes(orderCount);
  core::TComponent owner(nullptr);
  auto* connection = new data::TADOConnection(&owner);
  connection->SetConnectionString(ConnectionStringFor(orderCount));
  connection->SetLoginPrompt(false);
  auto* table = new data::TADOTable(&owner);
  table->SetConnection(connection);
  table->SetCursorType(data::TCursorType::ctStatic);
  table->SetTableName(QString::fromUtf8(kOrdersTable));
  // The fields must be attached before the first Open(); they belong to `owner`, not to one
  // opening, and so last through each Close() and Open() of the loop.
  if (persistentFields) AddOrderFields(owner, *table);
  connection->Open();
  std::int64_t heapBytes = 0;
  for (auto _ : state) {
    const std::int64_t heapBefore = HeapBytesInUse();
    table->Open();
    heapBytes = HeapBytesInUse() - heapBefore;
    benchmark::DoNotOptimize(table->Active());
    state.PauseTiming();
    table->Close();
    state.ResumeTiming();
  }
  // The table is not asked for a count of its own, so the heap growth stands in for both figures
  // and held_bytes equals heap_bytes here. Compare it with the cursor's heap_bytes, not with its
  // held_bytes.
  ReportMemory(state, heapBytes, heapBytes);
}

void DataLayerOpenTableWithFields(benchmark::State& state) {
  DataLayerOpenTable(state, true);
}
void DataLayerOpenTableWithoutFields(benchmark::State& state) {
  DataLayerOpenTable(state, false);
}
#endif

// Leaves the number of iterations to the library, which repeats until about two seconds are
// measured; the until-row benchmarks use UntilRowCounts() and its fixed 20 instead.
void OrderCounts(benchmark::internal::Benchmark* benchmark) {
  benchmark->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->MinTime(2.0);
}

}  // namespace

BENCHMARK(BareSqliteLoop)->Apply(OrderCounts);
BENCHMARK(BareSqliteLoopUtf8)->Apply(OrderCounts);
BENCHMARK(CursorOpenTable)->Apply(OrderCounts);
BENCHMARK(CursorOpenUntilFirstRow)->Apply(UntilRowCounts);
BENCHMARK(CursorOpenUntilMiddleRow)->Apply(UntilRowCounts);
BENCHMARK(CursorOpenUntilLastRow)->Apply(UntilRowCounts);
#ifdef ORDERS_BENCH_DATA_LAYER
BENCHMARK(DataLayerOpenTableWithFields)->Apply(OrderCounts);
BENCHMARK(DataLayerOpenTableWithoutFields)->Apply(OrderCounts);
#endif

// Written out instead of using the library's ready-made main because the database layer must be up
// before a benchmark opens a connection. Connections and cursors are locals of the benchmark
// functions, so they are gone before the layer is shut down.
int main(int argc, char** argv) {
  db::InitializeDatabaseLayer();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  db::ShutdownDatabaseLayer();
  return 0;
}
