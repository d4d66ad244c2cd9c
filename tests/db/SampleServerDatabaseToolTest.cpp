// The sample-database tool writing into a database on the throwaway test server.
#include <libpq-fe.h>
#include <sqlite3.h>

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <QVariant>
#include <vector>

#include "GoogleTestSupport.h"
#include "SampleTablesCheck.h"
#include "SampleToolRun.h"
#include "TestServer.h"

#ifdef SAMPLE_DATABASE_TOOL

namespace {

using test_support::TestServer;
using Rows = std::vector<QStringList>;

// One form for a value however the engine hands it over: a date with or without its time of day,
// a number as the double it stands for, anything else as it is.
QString Normalized(const QString& text) {
  for (const char* format : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd"}) {
    const QDateTime moment = QDateTime::fromString(text, QLatin1String(format));
    if (moment.isValid()) return moment.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  }
  bool isNumber = false;
  const double number = text.toDouble(&isNumber);
  return isNumber ? QString::number(number, 'g', 17) : text;
}

Rows SqliteRows(const QString& path, const char* sql) {
  sqlite3* database = nullptr;
  sqlite3_open_v2(QFile::encodeName(path).constData(), &database, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* statement = nullptr;
  EXPECT_EQ(sqlite3_prepare_v2(database, sql, -1, &statement, nullptr), SQLITE_OK) << sql;
  Rows rows;
  while (sqlite3_step(statement) == SQLITE_ROW) {
    QStringList row;
    for (int column = 0; column < sqlite3_column_count(statement); ++column) {
      switch (sqlite3_column_type(statement, column)) {
        case SQLITE_NULL:
          row << QStringLiteral("NULL");
          break;
        // SQLite's own text of a real keeps 15 digits only.
        case SQLITE_FLOAT:
          row << Normalized(QString::number(sqlite3_column_double(statement, column), 'g', 17));
          break;
        default:
          row << Normalized(QString::fromUtf8(
              reinterpret_cast<const char*>(sqlite3_column_text(statement, column))));
      }
    }
    rows.push_back(row);
  }
  sqlite3_finalize(statement);
  sqlite3_close(database);
  return rows;
}

Rows ServerRows(const TestServer& server, const char* sql) {
  PGresult* result = PQexec(server.raw(), sql);
  EXPECT_EQ(PQresultStatus(result), PGRES_TUPLES_OK) << PQresultErrorMessage(result);
  Rows rows;
  for (int row = 0; row < PQntuples(result); ++row) {
    QStringList cells;
    for (int column = 0; column < PQnfields(result); ++column) {
      cells << (PQgetisnull(result, row, column)
                    ? QStringLiteral("NULL")
                    : Normalized(QString::fromUtf8(PQgetvalue(result, row, column))));
    }
    rows.push_back(cells);
  }
  PQclear(result);
  return rows;
}

class SampleServerDatabaseTool : public testing::Test {
 protected:
  ToolRun run(const QStringList& options) const {
    return RunSampleTool(folder_.path(), QStringList{"--postgres", server_.conninfo()} + options);
  }
  QString scalar(const QString& sql) const { return server_.scalar(sql).toString(); }
  QString orderCount() const { return scalar(QStringLiteral("SELECT count(*) FROM \"訂貨主檔\"")); }

  TestServer server_;
  QTemporaryDir folder_;
};

TEST_F(SampleServerDatabaseTool, WritesTheSameRowsAsTheSqliteFile) {
  const ToolRun file = RunSampleTool(folder_.path(), {"--output", "a.mdb", "--orders", "300"});
  ASSERT_EQ(file.exitCode, 0) << file.output.toStdString();
  const ToolRun server = run({"--orders", "300"});
  ASSERT_EQ(server.exitCode, 0) << server.output.toStdString();

  const QString path = folder_.filePath(QStringLiteral("a.mdb"));
  const Rows fileOrders = SqliteRows(path, "SELECT * FROM \"訂貨主檔\" ORDER BY 1");
  ASSERT_EQ(fileOrders.size(), 300u);
  EXPECT_EQ(ServerRows(server_, "SELECT * FROM \"訂貨主檔\" ORDER BY 1"), fileOrders);
  // The single-precision discount widened, so that its every digit is compared.
  const Rows fileLines = SqliteRows(path, "SELECT * FROM \"訂貨明細\" ORDER BY 1, 2");
  EXPECT_GT(fileLines.size(), 600u);
  EXPECT_EQ(ServerRows(server_,
                       "SELECT \"訂單號碼\", \"產品編號\", \"單價\", \"數量\", \"折扣\"::float8 "
                       "FROM \"訂貨明細\" ORDER BY 1, 2"),
            fileLines);
}

TEST_F(SampleServerDatabaseTool, MakesTheTwoTablesWithTheColumnsTheProgramBinds) {
  const ToolRun written = run({"--orders", "50"});
  ASSERT_EQ(written.exitCode, 0) << written.output.toStdString();
  auto connection = db::OpenConnection(server_.connectionString());
  ExpectSampleTablesAsTheProgramReadsThem(*connection, 50);
}

TEST_F(SampleServerDatabaseTool, KeepsItsOwnRules) {
  const ToolRun written = run({"--orders", "50"});
  ASSERT_EQ(written.exitCode, 0) << written.output.toStdString();
  auto connection = db::OpenConnection(server_.connectionString());
  ExpectSampleRulesKept(*connection, Engine::Postgres);
}

TEST_F(SampleServerDatabaseTool, MakesTheKeysTheIdentityAndTheIndexOfTheLinesOrderNumber) {
  const ToolRun written = run({"--orders", "50"});
  ASSERT_EQ(written.exitCode, 0) << written.output.toStdString();
  const QString primaryKey = QStringLiteral(
      "SELECT string_agg(a.attname, ',' ORDER BY array_position(i.indkey, a.attnum)) "
      "FROM pg_index i JOIN pg_attribute a ON a.attrelid = i.indrelid AND a.attnum = ANY(i.indkey) "
      "WHERE i.indrelid = '%1'::regclass AND i.indisprimary");
  EXPECT_EQ(scalar(primaryKey.arg(QStringLiteral("\"訂貨主檔\""))), u"訂單號碼");
  EXPECT_EQ(scalar(primaryKey.arg(QStringLiteral("\"訂貨明細\""))), u"訂單號碼,產品編號");
  EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM pg_index i JOIN pg_attribute a "
                                  "ON a.attrelid = i.indrelid AND a.attnum = i.indkey[0] "
                                  "WHERE i.indrelid = '\"訂貨明細\"'::regclass "
                                  "AND NOT i.indisprimary AND i.indnatts = 1 "
                                  "AND a.attname = '訂單號碼'")),
            u"1");
  // The server numbers a new order after the last one written.
  EXPECT_EQ(
      scalar(QStringLiteral("INSERT INTO \"訂貨主檔\" DEFAULT VALUES RETURNING \"訂單號碼\"")),
      u"10298");
}

TEST_F(SampleServerDatabaseTool, ReplacesTablesThatHoldRowsOnlyWhenForced) {
  ASSERT_EQ(run({"--orders", "5"}).exitCode, 0);

  const ToolRun refused = run({"--orders", "3"});
  EXPECT_NE(refused.exitCode, 0);
  EXPECT_TRUE(refused.output.contains(QStringLiteral("--force"))) << refused.output.toStdString();
  EXPECT_EQ(orderCount(), u"5");

  const ToolRun forced = run({"--orders", "3", "--force"});
  EXPECT_EQ(forced.exitCode, 0) << forced.output.toStdString();
  EXPECT_EQ(orderCount(), u"3");
}

TEST_F(SampleServerDatabaseTool, ReplacesEmptyTablesOfThoseNamesWithoutBeingForced) {
  server_.execute(
      QStringLiteral("CREATE TABLE \"訂貨主檔\" (a text); CREATE TABLE \"訂貨明細\" (b text)"));
  const ToolRun written = run({"--orders", "4"});
  EXPECT_EQ(written.exitCode, 0) << written.output.toStdString();
  EXPECT_EQ(orderCount(), u"4");
}

TEST_F(SampleServerDatabaseTool, AFailedRunLeavesTheDatabaseAsItWas) {
  ASSERT_EQ(run({"--orders", "5"}).exitCode, 0);
  // Something that is not a table under the lines' name: dropping it fails half-way.
  server_.execute(QStringLiteral(
      "DROP TABLE \"訂貨明細\"; CREATE VIEW \"訂貨明細\" AS SELECT 1 AS \"訂單號碼\""));
  const ToolRun failed = run({"--orders", "3", "--force"});
  EXPECT_NE(failed.exitCode, 0);
  EXPECT_TRUE(failed.output.contains(QStringLiteral("訂貨明細"))) << failed.output.toStdString();
  EXPECT_EQ(orderCount(), u"5");
  EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM \"訂貨明細\"")), u"1");
}

struct PasswordCase {
  std::string name;
  QString connection;
  friend void PrintTo(const PasswordCase& form, std::ostream* out) { *out << form.name; }
};

class SampleToolPasswordTest : public testing::TestWithParam<PasswordCase> {};

// A password on the command line shows in the process list and the shell's history.
TEST_P(SampleToolPasswordTest, RefusesAPasswordInTheConnectionStringAndSaysWhereItGoes) {
  QTemporaryDir folder;
  const ToolRun refused =
      RunSampleTool(folder.path(), {"--postgres", GetParam().connection, "--orders", "3"});
  EXPECT_NE(refused.exitCode, 0);
  EXPECT_TRUE(refused.output.contains(QStringLiteral(".pgpass"))) << refused.output.toStdString();
  EXPECT_FALSE(refused.output.contains(QStringLiteral("Secret1"))) << refused.output.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Forms, SampleToolPasswordTest,
    testing::Values(
        PasswordCase{"KeyAndValue", QStringLiteral("host=/nowhere dbname=orders password=Secret1")},
        PasswordCase{"QuotedValue", QStringLiteral("dbname=orders password = 'Secret1 x'")},
        PasswordCase{"UserAndPasswordInUri",
                     QStringLiteral("postgresql://orders:Secret1@localhost/orders")},
        PasswordCase{"UriParameter",
                     QStringLiteral("postgresql:///orders?host=/nowhere&password=Secret1")}),
    CaseName());

}  // namespace

#endif
