/*
 * Runs the sample database tool in a temporary folder and examines the files it makes, when
 * SAMPLE_DATABASE_TOOL is defined. Some tests open the result through the database layer, as the
 * program does; others read it with the sqlite3 library directly, to see the stored types, the
 * schema and the rows as they are. The helpers turn a file or the README into plain text or lists
 * that can be compared whole. The remaining tests cover the tool's options: its default file, its
 * refusal to overwrite, and the command lines it rejects.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "GoogleTestSupport.h"
#include "SampleTablesCheck.h"
#include "SampleToolRun.h"
#include "db/api/Connection.h"

#ifdef SAMPLE_DATABASE_TOOL

namespace {

// Every row of both tables as text, in key order: what two runs must agree on.
QString DumpRows(const QString& path) {
  // Each row ends in one newline, so counting newlines in the result counts the rows of both
  // tables together; two tests rely on that. The file is opened read-only and is not created if it
  // is missing.
  sqlite3* database = nullptr;
  sqlite3_open_v2(QFile::encodeName(path).constData(), &database, SQLITE_OPEN_READONLY, nullptr);
  QString dump;
  for (const char* sql :
       {"SELECT * FROM \"訂貨主檔\" ORDER BY 1", "SELECT * FROM \"訂貨明細\" ORDER BY 1, 2"}) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(database, sql, -1, &statement, nullptr);
    while (sqlite3_step(statement) == SQLITE_ROW) {
      for (int column = 0; column < sqlite3_column_count(statement); ++column) {
        // The type is asked first because sqlite3_column_text returns a null pointer for NULL, and
        // because reading a number as text may change the type reported afterwards.
        dump += QString::fromUtf8(
            sqlite3_column_type(statement, column) == SQLITE_NULL
                ? "NULL"
                : reinterpret_cast<const char*>(sqlite3_column_text(statement, column)));
        dump += u'|';
      }
      dump += u'\n';
    }
    // Each statement is finalized before the connection closes, since sqlite3_close refuses while
    // one is still open.
    sqlite3_finalize(statement);
  }
  sqlite3_close(database);
  return dump;
}

// The statements of the indented block in the README's "Using it" section, whitespace removed.
QStringList ReadmeSchema() {
  // A README that cannot be opened, or that lacks the section or the block, gives an empty list,
  // which then fails the comparison with the stored schema.
  QFile readme(QStringLiteral(PROJECT_README));
  if (!readme.open(QIODevice::ReadOnly)) return {};
  const QString text = QString::fromUtf8(readme.readAll());
  const qsizetype section = text.indexOf(QStringLiteral("\n## Using it\n"));
  if (section < 0) return {};
  const qsizetype start = text.indexOf(QStringLiteral("\n    CREATE TABLE"), section);
  // The block ends at the first blank line, so the statements in the README must follow one
  // another without one.
  const qsizetype end = text.indexOf(QStringLiteral("\n\n"), start);
  if (start < 0 || end < 0) return {};
  QString block = text.mid(start, end - start);
  block.remove(QRegularExpression(QStringLiteral("\\s")));
  // SQLite keeps a statement's text without its closing semicolon, so splitting there makes the
  // pieces comparable.
  return block.split(u';', Qt::SkipEmptyParts);
}

// The statements that made the tables and the index of a file, whitespace removed.
QStringList StoredSchema(const QString& path) {
  sqlite3* database = nullptr;
  sqlite3_open_v2(QFile::encodeName(path).constData(), &database, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* statement = nullptr;
  // Indexes that SQLite makes by itself have no SQL text and are left out, as are its internal
  // tables. The rowid order is the order of creation, which the README has to follow too.
  sqlite3_prepare_v2(database,
                     "SELECT sql FROM sqlite_schema WHERE sql IS NOT NULL AND name NOT LIKE "
                     "'sqlite%' ORDER BY rowid",
                     -1, &statement, nullptr);
  QStringList statements;
  while (sqlite3_step(statement) == SQLITE_ROW) {
    QString sql =
        QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
    statements << sql.remove(QRegularExpression(QStringLiteral("\\s")));
  }
  sqlite3_finalize(statement);
  sqlite3_close(database);
  return statements;
}

class SampleDatabaseTool : public testing::Test {
 protected:
  // The tool runs with folder_ as its working folder, so a relative `--output` name ends up at
  // this path.
  QString pathOf(const QString& name) const { return folder_.filePath(name); }

  QTemporaryDir folder_;
};

TEST_F(SampleDatabaseTool, MakesTheTwoTablesWithTheColumnsTheProgramBinds) {
  ASSERT_EQ(RunSampleTool(folder_.path(), {"--output", "small.mdb", "--orders", "50"}).exitCode, 0);
  // The connection string names Jet and the file ends in .mdb, yet the content is SQLite, as the
  // direct sqlite3 reads in the other tests show.
  auto connection = db::OpenConnection(
      QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + pathOf("small.mdb"));
  ExpectSampleTablesAsTheProgramReadsThem(*connection, 50);
}

TEST_F(SampleDatabaseTool, KeepsItsOwnRules) {
  ASSERT_EQ(RunSampleTool(folder_.path(), {"--output", "small.mdb", "--orders", "50"}).exitCode, 0);
  auto connection = db::OpenConnection(
      QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + pathOf("small.mdb"));
  ExpectSampleRulesKept(*connection, Engine::Sqlite);
}

TEST_F(SampleDatabaseTool, WritesTheSchemaTheReadmeShows) {
  ASSERT_EQ(RunSampleTool(folder_.path(), {"--output", "small.mdb", "--orders", "1"}).exitCode, 0);
  const QStringList stored = StoredSchema(pathOf("small.mdb"));
  // Two tables and one index. Checking the number also keeps two empty lists from passing as
  // equal.
  EXPECT_EQ(stored.size(), 3);
  EXPECT_EQ(ReadmeSchema(), stored);
}

TEST_F(SampleDatabaseTool, HoldsTheVarietyTheWindowsAreTestedWith) {
  ASSERT_EQ(RunSampleTool(folder_.path(), {"--output", "small.mdb", "--orders", "50"}).exitCode, 0);
  sqlite3* database = nullptr;
  sqlite3_open_v2(QFile::encodeName(pathOf("small.mdb")).constData(), &database,
                  SQLITE_OPEN_READONLY, nullptr);
  // For queries that return a single number: only the first column of the first row is read. A
  // query that does not compile is reported with its text.
  const auto count = [database](const char* sql) {
    sqlite3_stmt* statement = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(database, sql, -1, &statement, nullptr), SQLITE_OK) << sql;
    sqlite3_step(statement);
    const int value = sqlite3_column_int(statement, 0);
    sqlite3_finalize(statement);
    return value;
  };
  EXPECT_GT(
      count("SELECT count(*) FROM \"訂貨主檔\" o WHERE NOT EXISTS (SELECT 1 FROM \"訂貨明細\" "
            "l WHERE l.\"訂單號碼\" = o.\"訂單號碼\")"),
      0)
      << "orders without lines";
  EXPECT_GT(count("SELECT count(*) FROM \"訂貨主檔\" WHERE \"送貨日期\" IS NULL"), 0);
  // Dates are stored as text, so the length tells the two forms apart: 19 characters with a time,
  // as in 1996-07-04 18:00:00, and 10 without.
  EXPECT_GT(count("SELECT count(*) FROM \"訂貨主檔\" WHERE length(\"訂單日期\") = 19"), 0);
  EXPECT_GT(count("SELECT count(*) FROM \"訂貨主檔\" WHERE length(\"訂單日期\") = 10"), 0);
  // Freight must occur both as an integer and as a real, the two forms that SQLite gives whole and
  // fractional amounts.
  EXPECT_GT(count("SELECT count(*) FROM \"訂貨主檔\" WHERE typeof(\"運費\") = 'integer'"), 0);
  EXPECT_GT(count("SELECT count(*) FROM \"訂貨主檔\" WHERE typeof(\"運費\") = 'real'"), 0);
  EXPECT_GT(count("SELECT count(*) FROM \"訂貨明細\" "
                  "WHERE printf('%.15g', \"折扣\") = '0.150000005960464'"),
            0)
      << "discounts stored as single-precision values";
  EXPECT_EQ(count("SELECT count(*) FROM \"訂貨主檔\" WHERE length(\"客戶編號\") <> 5"), 0);
  // Matches the SQL text, so the index SQLite makes for a key, which has none, is not counted.
  EXPECT_EQ(count("SELECT count(*) FROM sqlite_schema WHERE type = 'index' AND "
                  "tbl_name = '訂貨明細' AND sql LIKE '%(\"訂單號碼\")%'"),
            1);
  sqlite3_close(database);
}

TEST_F(SampleDatabaseTool, TwoRunsMakeTheSameRows) {
  // The two runs also use the two ways of writing options, with a space and with an equals sign,
  // which must mean the same.
  ASSERT_EQ(RunSampleTool(folder_.path(), {"--output", "a.mdb", "--orders", "200"}).exitCode, 0);
  ASSERT_EQ(RunSampleTool(folder_.path(), {"--output=b.mdb", "--orders=200"}).exitCode, 0);
  const QString first = DumpRows(pathOf("a.mdb"));
  // Shows that the dumps are not empty or short: 200 orders leave more than 400 rows for the
  // lines.
  EXPECT_GT(first.count(u'\n'), 600);
  EXPECT_EQ(first, DumpRows(pathOf("b.mdb")));
}

TEST_F(SampleDatabaseTool, MakesNorthwindInTheWorkingFolderAndNeverOverwritesWithoutForce) {
  const ToolRun first = RunSampleTool(folder_.path(), {});
  ASSERT_EQ(first.exitCode, 0) << first.output.toStdString();
  const QString path = pathOf("Northwind.mdb");
  const qint64 defaultSize = QFileInfo(path).size();
  EXPECT_GT(DumpRows(path).count(u'\n'), 2500) << "about 830 orders and 2,150 lines";

  // The file from the first run is in the way, so this run must fail, name the option that would
  // allow it, and leave the size unchanged.
  const ToolRun refused = RunSampleTool(folder_.path(), {"--orders", "3"});
  EXPECT_NE(refused.exitCode, 0);
  EXPECT_TRUE(refused.output.contains(QStringLiteral("--force"))) << refused.output.toStdString();
  EXPECT_EQ(QFileInfo(path).size(), defaultSize);

  EXPECT_EQ(RunSampleTool(folder_.path(), {"--orders", "3", "--force"}).exitCode, 0);
  // Three orders with their lines stay under 30 rows, which shows that the large file was replaced
  // and not added to.
  EXPECT_EQ(DumpRows(path).count(u'\n') < 30, true);
  // No journal or temporary file may be left beside the result.
  EXPECT_EQ(QDir(folder_.path()).entryList(QDir::Files), QStringList{"Northwind.mdb"});
}

// In turn: a count that is no number, an unknown option, an option without its value, two targets
// at once, and a blank connection text. The folder must be empty at the end, so a rejected run may
// not leave a file behind.
TEST_F(SampleDatabaseTool, RejectsOptionsItDoesNotKnow) {
  EXPECT_NE(RunSampleTool(folder_.path(), {"--orders", "many"}).exitCode, 0);
  EXPECT_NE(RunSampleTool(folder_.path(), {"--colour"}).exitCode, 0);
  EXPECT_NE(RunSampleTool(folder_.path(), {"--output"}).exitCode, 0);
  EXPECT_NE(RunSampleTool(folder_.path(), {"--output", "a.mdb", "--postgres", "dbname=a"}).exitCode,
            0);
  EXPECT_NE(RunSampleTool(folder_.path(), {"--postgres", " "}).exitCode, 0);
  EXPECT_TRUE(QDir(folder_.path()).isEmpty());
}

}  // namespace

#endif
