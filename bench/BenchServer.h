#pragma once

#include <QString>
#include <cstdint>
#include <string>

// The PostgreSQL server the server benchmarks read from: a libpq connection string in the
// environment variable ORDERS_BENCH_POSTGRES (bench/open-on-server.sh starts a throwaway server
// and sets it). Empty when it is not set.
std::string BenchServerConninfo();

// A libpq connection string for a schema on that server holding the sample orders with
// `orderCount` orders, written once by the sample tool. Throws std::runtime_error when the
// server is not set or cannot be reached.
std::string BenchServerSchemaConninfo(int orderCount);

// The same as the program's connection string: "Provider=PostgreSQL;Data Source=...".
QString BenchServerConnectionString(int orderCount);

// The server process serving the program's own connection to the benchmark server (its
// application name is the program's), found from another connection; 0 when there is none.
int ProgramServerProcess(int orderCount);

// The processor time a process on this machine has spent so far, user and system, in
// milliseconds: on a busy machine, what the server spent alongside the client shows what the
// wall-clock time alone cannot.
double ProcessCpuMilliseconds(int pid);

// The process's resident memory now, and the most it has held since ResetPeakResidentBytes().
struct ResidentMemory {
  std::int64_t currentBytes = 0;
  std::int64_t peakBytes = 0;
};
ResidentMemory ReadResidentMemory();
void ResetPeakResidentBytes();
