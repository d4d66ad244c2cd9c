/*
 * Exercises db::OpenConnection with Jet-style connection strings on real files, mostly by
 * comparing the message of the exception it throws, where "(no exception)" stands for success. The
 * failing cases cover files that are not databases, a missing file and an unknown provider, and
 * some also check that the disk was left alone. The remaining tests go on to use the connection:
 * on a read-only file, beside another writer, and to prepare statements.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "TestDatabase.h"
#include "db/api/Connection.h"

namespace {

// The file is closed, and so flushed, when the local QFile goes out of scope, so its content is on
// disk before the caller opens the path. A failed assertion here leaves only this helper, not the
// calling test.
void WriteFile(const QString& path, const QByteArray& content) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(content);
}

QString ProgramConnectionString(const QString& dataSource) {
  return QStringLiteral(
             "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=%1;Persist Security Info=False")
      .arg(dataSource);
}

struct NotADatabaseCase {
  const char* name;
  QByteArray content;
};

class OpenNotADatabase : public testing::TestWithParam<NotADatabaseCase> {};

TEST_P(OpenNotADatabase, FailsWithUnrecognizedFormatAndTheAbsolutePath) {
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("Northwind.mdb"));
  WriteFile(path, GetParam().content);
  EXPECT_EQ(DatabaseMessageOf([&] { db::OpenConnection(ProgramConnectionString(path)); }),
            QStringLiteral("Unrecognized database format '%1'").arg(path));
  QFile file(path);
  // SQLite takes an empty file for a new, empty database, so the empty case also has to be
  // refused, and its size must still be 0 afterwards.
  EXPECT_EQ(file.size(), GetParam().content.size()) << "the file must be left as it was";
}

// The seed is fixed, so each run gets the same bytes. The unsigned arithmetic wraps at 32 bits,
// and the top byte is taken because the low bits of such a generator repeat after few steps. The
// first state is 3554416254, which gives the byte 211.
QByteArray RandomBytes() {
  QByteArray bytes(4096, '\0');
  quint32 state = 12345;
  for (char& byte : bytes) {
    state = state * 1103515245u + 12345u;
    byte = static_cast<char>(state >> 24);
  }
  return bytes;
}

QByteArray OtherEngineFile() {
  QByteArray bytes(2048, '\0');
  // The length is passed because the literal contains zero bytes, at which a plain conversion
  // would stop: 4 bytes, 15 letters and spaces, and a final zero make 20. Replacing 20 bytes by 20
  // keeps the size at 2048.
  bytes.replace(0, 20, QByteArray("\x00\x01\x00\x00Standard Jet DB\x00", 20));
  return bytes;
}

// The header_only case starts with SQLite's 16-byte signature, its zero included, and adds 84
// filler bytes to reach the 100 bytes of a database header. A check of the signature alone would
// let it through.
INSTANTIATE_TEST_SUITE_P(
    Files, OpenNotADatabase,
    testing::Values(NotADatabaseCase{"empty_file", QByteArray()},
                    NotADatabaseCase{"text_file", QByteArray("Northwind orders, 1996\n")},
                    NotADatabaseCase{"random_bytes", RandomBytes()},
                    NotADatabaseCase{"other_engine", OtherEngineFile()},
                    NotADatabaseCase{"header_only",
                                     QByteArray("SQLite format 3\0", 16) + QByteArray(84, '\x7f')}),
    CaseName());

TEST(OpenConnection, MissingFileFailsWithTheAbsolutePathAndCreatesNothing) {
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("Northwind.mdb"));
  EXPECT_EQ(DatabaseMessageOf([&] { db::OpenConnection(ProgramConnectionString(path)); }),
            QStringLiteral("Could not find file '%1'").arg(path));
  // SQLite creates a missing file by default when it opens one, so the right message alone would
  // not prove that nothing was written.
  EXPECT_FALSE(QFile::exists(path));
}

// The program names its file relative to the working folder, with a backslash.
TEST(OpenConnection, DataSourceIsRelativeToTheWorkingFolderWithBackslashAsSeparator) {
  TestDatabase database;
  const QString before = QDir::currentPath();
  // The working folder belongs to the whole process. Both messages are therefore collected first
  // and the old folder is restored before they are compared.
  ASSERT_TRUE(QDir::setCurrent(database.folder()));
  const QString missing =
      DatabaseMessageOf([] { db::OpenConnection(ProgramConnectionString(".\\Northwind.mdb")); });
  const QString existing =
      DatabaseMessageOf([] { db::OpenConnection(ProgramConnectionString(".\\orders.db")); });
  QDir::setCurrent(before);
  EXPECT_EQ(missing,
            QStringLiteral("Could not find file '%1/Northwind.mdb'").arg(database.folder()));
  EXPECT_EQ(existing, QStringLiteral("(no exception)"));
}

TEST(OpenConnection, UnknownProviderFails) {
  TestDatabase database;
  EXPECT_EQ(
      DatabaseMessageOf([&] {
        // The data source is an existing database, which leaves the provider as the only reason to
        // fail.
        db::OpenConnection(QStringLiteral("Provider=SQLOLEDB;Data Source=") + database.path());
      }),
      QStringLiteral("Provider cannot be found. It may not be properly installed"));
}

// The keywords are in lower case and the provider in upper case, so both sides of the equals sign
// are covered.
TEST(OpenConnection, ProviderNameIgnoresLetterCase) {
  TestDatabase database;
  EXPECT_NO_THROW(db::OpenConnection(
      QStringLiteral("provider=MICROSOFT.JET.OLEDB.4.0;data source=") + database.path()));
}

TEST(OpenConnection, AReadOnlyFileOpensButCannotBeModified) {
  TestDatabase database;
  database.execute(QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT)"));
  database.execute(QStringLiteral("INSERT INTO t VALUES (1, 'a')"));
  // The write permission has to go before connecting, since the connection is to find the file
  // read-only.
  ASSERT_TRUE(
      QFile::setPermissions(database.path(), QFileDevice::ReadOwner | QFileDevice::ReadGroup));
  auto connection = database.connect();
  auto cursor = connection->openTable(QStringLiteral("t"));
  EXPECT_EQ(cursor->rowCount(), 1);
  EXPECT_FALSE(cursor->canModify());
  for (const db::ColumnDescription& column : cursor->columns()) EXPECT_FALSE(column.updatable);
  QFile::setPermissions(database.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// Other programs must be able to write while this one has the file open and a table fetched.
TEST(OpenConnection, AnOpenTableLeavesTheFileWritableForOthers) {
  TestDatabase database;
  database.execute(QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT)"));
  database.execute(QStringLiteral("INSERT INTO t VALUES (1, 'a'), (2, 'b')"));
  auto connection = database.connect();
  auto cursor = connection->openTable(QStringLiteral("t"));
  // With no waiting time, a lock still held by the open cursor makes the insert below fail at once
  // as busy instead of being waited out.
  ASSERT_EQ(sqlite3_busy_timeout(database.raw(), 0), SQLITE_OK);
  database.execute(QStringLiteral("INSERT INTO t VALUES (3, 'c')"));
  EXPECT_EQ(database.queryText(QStringLiteral("SELECT count(*) FROM t")), QStringLiteral("3"));
}

TEST(OpenConnection, PrepareChecksTheTextWithoutRunningIt) {
  TestDatabase database;
  database.execute(QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY)"));
  auto connection = database.connect();
  // The parameter has no value and the text ends in a line break; neither may keep the statement
  // from compiling. For the misspelt query below, SQLite's own error text is expected unchanged.
  EXPECT_NO_THROW(connection->prepare(QStringLiteral("DELETE FROM t WHERE id = ?\r\n")));
  EXPECT_EQ(DatabaseMessageOf([&] { connection->prepare(QStringLiteral("Select * Fro t")); }),
            QStringLiteral("near \"Fro\": syntax error"));
}

}  // namespace
