/*
 * Prepares the sample orders on a PostgreSQL server and reads process figures from /proc. Each
 * order count has its own schema, filled when needed and then chosen by the search path in the
 * connection string, so the same unqualified select works for every count. The program's
 * connection string and the search for its server process both build on that schema string, so
 * asking for either may write the data first.
 */
#include "BenchServer.h"

#include <libpq-fe.h>
#include <unistd.h>

#include <QProcess>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

#include "BenchDatabases.h"

namespace {

// 100000 gives bench_100000, a plain identifier that can stand unquoted in SQL and in the search
// path.
std::string SchemaName(int orderCount) {
  return "bench_" + std::to_string(orderCount);
}

// Runs a statement on the server; returns the first value of its first row ("" when none).
std::string Run(const std::string& conninfo, const std::string& sql) {
  PGconn* connection = PQconnectdb(conninfo.c_str());
  if (PQstatus(connection) != CONNECTION_OK) {
    const std::string message = PQerrorMessage(connection);
    PQfinish(connection);
    throw std::runtime_error("the benchmark server cannot be reached: " + message);
  }
  PGresult* result = PQexec(connection, sql.c_str());
  const ExecStatusType status = PQresultStatus(result);
  std::string value;
  if (status == PGRES_TUPLES_OK && PQntuples(result) > 0) value = PQgetvalue(result, 0, 0);
  // Copied now because the message belongs to the result, which PQclear frees. The status is
  // tested only after the result and the connection are released, so the throw leaks neither.
  const std::string message = PQresultErrorMessage(result);
  PQclear(result);
  PQfinish(connection);
  if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) throw std::runtime_error(message);
  return value;
}

std::int64_t StatusLineBytes(const std::string& name) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    // The kernel writes kilobytes: for "VmRSS:   2048 kB", stoll skips the blanks, stops at the
    // unit and gives 2048, which is returned as 2097152 bytes.
    if (line.rfind(name + ":", 0) == 0) return std::stoll(line.substr(name.size() + 1)) * 1024;
  }
  return 0;
}

}  // namespace

std::string BenchServerConninfo() {
  const char* conninfo = std::getenv("ORDERS_BENCH_POSTGRES");
  return conninfo ? conninfo : "";
}

std::string BenchServerSchemaConninfo(int orderCount) {
  const std::string server = BenchServerConninfo();
  if (server.empty()) {
    throw std::runtime_error(
        "ORDERS_BENCH_POSTGRES is not set: run bench/open-on-server.sh, which starts a server");
  }
  const std::string schema = SchemaName(orderCount);
  const std::string conninfo = server + " options='-c search_path=" + schema + "'";
  static std::map<int, bool> written;
  if (written[orderCount]) return conninfo;
  Run(server, "CREATE SCHEMA IF NOT EXISTS " + schema);
  const std::string orders =
      Run(server, "SELECT count(*) FROM pg_tables WHERE schemaname = '" + schema + "'");
  // Two tables in the schema mean that the data is already written; another count, such as 0 for a
  // new schema, has the tool write it.
  if (orders != "2") {
    // No shell between: the connection string is handed over as it is.
    QProcess tool;
    tool.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    tool.setStandardOutputFile(QProcess::nullDevice());
    tool.start(
        QStringLiteral(SAMPLE_DATABASE_TOOL),
        {QStringLiteral("--force"), QStringLiteral("--postgres"), QString::fromStdString(conninfo),
         QStringLiteral("--orders"), QString::number(orderCount)});
    if (!tool.waitForFinished(-1) || tool.exitStatus() != QProcess::NormalExit ||
        tool.exitCode() != 0) {
      throw std::runtime_error("cannot write the sample orders to the server");
    }
  }
  // Set only after success, so that a failed write is tried again at the next call.
  written[orderCount] = true;
  return conninfo;
}

QString BenchServerConnectionString(int orderCount) {
  QString dataSource = QString::fromStdString(BenchServerSchemaConninfo(orderCount));
  // The data source stands in double quotes below, so a quote inside it is doubled.
  dataSource.replace(u'"', QLatin1String("\"\""));
  return QStringLiteral("Provider=PostgreSQL;Data Source=\"%1\"").arg(dataSource);
}

int ProgramServerProcess(int orderCount) {
  const std::string pid = Run(BenchServerSchemaConninfo(orderCount),
                              "SELECT pid FROM pg_stat_activity WHERE application_name = 'orders' "
                              "AND pid <> pg_backend_pid() LIMIT 1");
  return pid.empty() ? 0 : std::stoi(pid);
}

double ProcessCpuMilliseconds(int pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  // The fields after the command name, which is in parentheses and may hold blanks: user and
  // system time are the 12th and 13th of them, in clock ticks.
  std::istringstream fields(line.substr(line.rfind(')') + 2));
  std::string field;
  double ticks = 0;
  // Counting starts at 1 with the process state. At 100 ticks a second, 200 user and 50 system
  // ticks give 2500 milliseconds.
  for (int index = 1; index <= 13 && fields >> field; ++index) {
    if (index >= 12) ticks += std::stod(field);
  }
  return ticks * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

ResidentMemory ReadResidentMemory() {
  return {StatusLineBytes("VmRSS"), StatusLineBytes("VmHWM")};
}

void ResetPeakResidentBytes() {
  // Writing 5 resets the peak that VmHWM reports to the memory resident now (Linux 4.0 and on).
  std::ofstream("/proc/self/clear_refs") << "5";
}
