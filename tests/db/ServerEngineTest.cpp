// What only the PostgreSQL engine does: choosing it by the connection string, keeping passwords
// out of it, reading the server's types, and the server's own failures.
#include <libpq-fe.h>

#include <QFile>
#include <QTemporaryDir>
#include <cmath>

#include "GoogleTestSupport.h"
#include "TestDatabase.h"
#include "TestServer.h"

namespace {

using test_support::TestServer;

// Expected as a whole by the four cases that give the login's password in the connection string:
// under Password, under Pwd, inside the Data Source and inside a URI. The two sslpassword cases
// match a shorter part naming that setting instead.
const char* const kPasswordRefused =
    "A password cannot be given in the connection string, which is stored in the program. Put it "
    "in the password file (~/.pgpass, or the file PGPASSFILE names), in a service file, or let "
    "the server authenticate the user (peer or GSS)";

// Returns the text of the failure to connect. A connection that succeeds is dropped at once and
// gives "(no exception)", so a comparison with an expected message fails then too.
QString ConnectMessage(const QString& connectionString) {
  return DatabaseMessageOf([&] { db::OpenConnection(connectionString); });
}

// A connection string that must not connect, with a part of the message it fails with.
struct RefusedConnectionCase {
  std::string name;
  QString dataSourceAndMore;  // after "Provider=PostgreSQL;"; "%1" stands for the test's conninfo
  // Looked for anywhere in the message, so a case can leave out what varies. MalformedDataSource
  // stops at "character " because the position depends on how long the test's conninfo is.
  QString messagePart;
  // GoogleTest finds this function through the argument's type and prints the case's name in its
  // reports instead of the raw bytes of the struct.
  friend void PrintTo(const RefusedConnectionCase& refused, std::ostream* out) {
    *out << refused.name;
  }
};

class RefusedConnection : public testing::TestWithParam<RefusedConnectionCase> {};

// The password check runs for each case, also for those whose failure has nothing to do with a
// password, so a new case that puts s3cret in its string is covered without further code.
TEST_P(RefusedConnection, FailsWithAClearMessageThatShowsNoPassword) {
  TestServer server;
  // A copy, because replace() changes the string in place and the parameter is const. replace()
  // also leaves a string without %1 as it is, where arg() would warn about a missing place marker.
  QString settings = GetParam().dataSourceAndMore;
  const QString message = ConnectMessage(QStringLiteral("Provider=PostgreSQL;") +
                                         settings.replace(QStringLiteral("%1"), server.conninfo()));
  EXPECT_TRUE(message.contains(GetParam().messagePart)) << message.toStdString();
  EXPECT_FALSE(message.contains(QStringLiteral("s3cret"))) << message.toStdString();
  // Messages of this layer end without a full stop, and this holds for texts that come from libpq
  // or the server as well.
  EXPECT_FALSE(message.endsWith(u'.')) << message.toStdString();
}

// Positions in the messages count from 1. In "dbname=x  password='s3cret" the two spaces are
// characters 9 and 10, password= takes 11 to 19, and the quote that is never closed is character
// 20. In "password:s3cret" the colon is no "=", so the setting that starts at character 1 is
// reported. DatabaseMissing relies on libpq keeping the last of a repeated setting, so dbname=nope
// wins over a name given earlier in the conninfo.
INSTANTIATE_TEST_SUITE_P(
    Connections, RefusedConnection,
    testing::Values(
        RefusedConnectionCase{"PasswordKey", QStringLiteral("Data Source=\"%1\";Password=s3cret"),
                              QString::fromUtf8(kPasswordRefused)},
        RefusedConnectionCase{"PwdKey", QStringLiteral("Data Source=\"%1\";Pwd=s3cret"),
                              QString::fromUtf8(kPasswordRefused)},
        RefusedConnectionCase{"PasswordInsideTheDataSource",
                              QStringLiteral("Data Source=\"%1 password=s3cret\""),
                              QString::fromUtf8(kPasswordRefused)},
        RefusedConnectionCase{"PasswordInsideAUri",
                              QStringLiteral("Data Source=postgresql://orders:s3cret@/orders_test"),
                              QString::fromUtf8(kPasswordRefused)},
        RefusedConnectionCase{"ServerNotReachable",
                              QStringLiteral("Data Source=\"host=/nonexistent-folder dbname=x\""),
                              QStringLiteral("No such file or directory")},
        RefusedConnectionCase{"DatabaseMissing", QStringLiteral("Data Source=\"%1 dbname=nope\""),
                              QStringLiteral("database \"nope\" does not exist")},
        RefusedConnectionCase{"UserMissing",
                              QStringLiteral("Data Source=\"%1\";User ID=nobody_here"),
                              QStringLiteral("role \"nobody_here\" does not exist")},
        RefusedConnectionCase{"SslPasswordInsideTheDataSource",
                              QStringLiteral("Data Source=\"%1 sslpassword=s3cret\""),
                              QStringLiteral("(sslpassword) cannot be given in the connection")},
        RefusedConnectionCase{
            "SslPasswordInsideAUri",
            QStringLiteral("Data Source=postgresql:///orders_test?sslpassword=s3cret"),
            QStringLiteral("(sslpassword) cannot be given in the connection")},
        // A malformed data source is reported by where it goes wrong, never by its text.
        RefusedConnectionCase{"MalformedDataSource", QStringLiteral("Data Source=\"%1 nonsense\""),
                              QStringLiteral("the setting there has no \"=\" after its name at "
                                             "character ")},
        RefusedConnectionCase{"MalformedAroundAPassword",
                              QStringLiteral("Data Source=\"password:s3cret %1\""),
                              QStringLiteral("The Data Source is not a valid connection string: "
                                             "the setting there has no \"=\" after its name at "
                                             "character 1")},
        RefusedConnectionCase{"UnclosedQuoteAroundAPassword",
                              QStringLiteral("Data Source=\"dbname=x  password='s3cret\""),
                              QStringLiteral("The Data Source is not a valid connection string: "
                                             "the quoted value there is not closed at character "
                                             "20")},
        RefusedConnectionCase{"MisspeltSettingNamedWithoutItsValue",
                              QStringLiteral("Data Source=\"%1 passwort=s3cret\""),
                              QStringLiteral("The Data Source names a setting libpq does not "
                                             "know: \"passwort\"")},
        RefusedConnectionCase{
            "MalformedUri", QStringLiteral("Data Source=postgresql://alice@db/orders?x=%zzs3cret"),
            QStringLiteral("The Data Source is not a valid connection URI")}),
    CaseName());

// Both the key and the provider's name are given in lower case here. PostgreSQLX shows that the
// whole name is compared: one that merely begins with a known name must be turned down.
TEST(ServerConnection, ProviderNameIsCaseInsensitiveAndUnknownProvidersKeepTheirMessage) {
  TestServer server;
  EXPECT_NO_THROW(db::OpenConnection(
      QStringLiteral("provider=postgresql;Data Source=\"%1\"").arg(server.conninfo())));
  EXPECT_EQ(ConnectMessage(
                QStringLiteral("Provider=PostgreSQLX;Data Source=\"%1\"").arg(server.conninfo())),
            QStringLiteral("Provider cannot be found. It may not be properly installed"));
}

// A user who must give a password, and a password file that holds it.
class PasswordLogin : public testing::Test {
 protected:
  // A role belongs to the whole server and not to a schema, so its name is built from the test's
  // schema name. The role password_users must exist on the server beforehand. The login needs
  // USAGE on the schema as well as SELECT on the table, or opening t would fail even with the
  // right password.
  void SetUp() override {
    user_ = server_.schema() + QStringLiteral("_user");
    server_.execute(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD 'right-one' IN ROLE "
                                   "password_users; GRANT USAGE ON SCHEMA %2 TO %1")
                        .arg(user_, server_.schema()));
    server_.execute(
        QStringLiteral("CREATE TABLE t (a integer PRIMARY KEY); GRANT SELECT ON t TO ") + user_);
  }
  // DROP OWNED comes first because it takes back the rights granted in SetUp; PostgreSQL refuses
  // to drop a role that still holds any. PGPASSFILE belongs to the whole process, so it is cleared
  // to keep later tests from reading this test's file.
  void TearDown() override {
    qunsetenv("PGPASSFILE");
    server_.execute(QStringLiteral("DROP OWNED BY %1; DROP ROLE %1").arg(user_));
  }
  // Gives the file to its owner alone, since libpq ignores a password file that its group or
  // others can access. The environment variable is read when a connection is opened, so call this
  // before connecting.
  void usePasswordFile(const QString& password) {
    const QString path = folder_.filePath(QStringLiteral("pgpass"));
    writePasswordFile(path, user_, password, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    qputenv("PGPASSFILE", QFile::encodeName(path));
  }
  // Writes one line in libpq's form host:port:database:login:password, with * matching any host,
  // port and database. Login and password go in unescaped, so neither may hold a colon or a
  // backslash. A failed ASSERT leaves only this function: the test is marked as failed but its
  // caller runs on.
  static void writePasswordFile(const QString& path, const QString& login, const QString& password,
                                QFileDevice::Permissions permissions) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("*:*:*:%1:%2\n").arg(login, password).toUtf8());
    file.close();
    // Set explicitly after writing, because the permissions of a newly created file depend on the
    // process's umask.
    ASSERT_TRUE(file.setPermissions(permissions));
  }
  // PasswordFileNotUsable searches this string for the text from the closing quote to User ID in
  // order to insert a passfile setting. Keep User ID directly after the Data Source, or that
  // replacement silently finds nothing.
  QString connectionString() const {
    return QStringLiteral("Provider=PostgreSQL;Data Source=\"%1\";User ID=%2")
        .arg(server_.conninfo(), user_);
  }

  TestServer server_;
  // Deleted with its files when the fixture is destroyed, which is after TearDown has cleared
  // PGPASSFILE.
  QTemporaryDir folder_;
  QString user_;
};

TEST_F(PasswordLogin, PasswordComesFromThePasswordFile) {
  usePasswordFile(QStringLiteral("right-one"));
  std::unique_ptr<db::Connection> connection = db::OpenConnection(connectionString());
  // Opening the table proves more than the login: the rights granted to the role are used too. The
  // table has no rows, hence 0.
  EXPECT_EQ(connection->openTable(QStringLiteral("t"))->rowCount(), 0);
}

TEST_F(PasswordLogin, WrongPasswordFailsWithTheServersText) {
  usePasswordFile(QStringLiteral("wrong-one"));
  const QString message = ConnectMessage(connectionString());
  EXPECT_TRUE(
      message.contains(QStringLiteral("password authentication failed for user \"%1\"").arg(user_)))
      << message.toStdString();
  // The server's text names the login, which may be shown; the password that was tried may not.
  EXPECT_FALSE(message.contains(QStringLiteral("wrong-one")));
}

TEST_F(PasswordLogin, NoPasswordAnywhereFailsWithTheServersText) {
  usePasswordFile(QStringLiteral("right-one"));
  // Replaces the path just set by usePasswordFile. The file with the right password still exists
  // in the test's folder, but nothing names it any more, so the login must fail.
  qputenv("PGPASSFILE", "/nonexistent-folder/pgpass");
  EXPECT_TRUE(ConnectMessage(connectionString()).contains(QStringLiteral("no password supplied")));
}

// A password file that libpq does not use, or that has no password for the login: the message
// says which file was looked at and what to do, and never shows a password.
struct PasswordFileCase {
  std::string name;
  QString fileName;  // in the test's folder; empty: no file at all
  // Has no effect when fileName is empty, as no file is written then.
  QFileDevice::Permissions permissions;
  bool forThisLogin = true;           // the file's line is for the test's login, else another's
  bool namedByTheDataSource = false;  // passfile= in the Data Source, else PGPASSFILE
  bool inTheHomeFolder = false;       // HOME is the test's folder, shown as ~
  // %1 may occur more than once, as in kOpenToOthers, and one arg() call fills each occurrence
  // with the same path.
  QString words;                      // the program's message; %1 the file as shown
  friend void PrintTo(const PasswordFileCase& passwordFile, std::ostream* out) {
    *out << passwordFile.name;
  }
};

// PasswordLogin is already a testing::Test, so the parameter comes through WithParamInterface;
// TestWithParam would bring in a second Test base.
class PasswordFileNotUsable : public PasswordLogin,
                              public testing::WithParamInterface<PasswordFileCase> {
 protected:
  // HOME is put back after each case, whether or not the case changed it, before the base class
  // clears PGPASSFILE and drops the role.
  void TearDown() override {
    qputenv("HOME", home_);
    PasswordLogin::TearDown();
  }
  // Read while the fixture is constructed, before the test body can change HOME.
  const QByteArray home_ = qgetenv("HOME");
};

// Sets up the file, names it by one of the two ways, then checks the message from both ends: first
// the program's advice, then libpq's own text in parentheses. The password in the file is the
// right one, so its appearance in the message would be a real disclosure.
TEST_P(PasswordFileNotUsable, SaysWhatIsWrongWithTheFileAndKeepsLibpqsText) {
  const PasswordFileCase& passwordFile = GetParam();
  // Without a file a name is still needed: the path then points into the test's empty folder, and
  // the message has to show that path.
  const QString name =
      passwordFile.fileName.isEmpty() ? QStringLiteral("pgpass") : passwordFile.fileName;
  const QString path = folder_.filePath(name);
  if (!passwordFile.fileName.isEmpty()) {
    writePasswordFile(path, passwordFile.forThisLogin ? user_ : QStringLiteral("someone_else"),
                      QStringLiteral("right-one"), passwordFile.permissions);
  }
  // PGPASSFILE still gets the full path below; HOME only decides how it is shown. With the file
  // .pgpass in that folder the message says ~/.pgpass.
  if (passwordFile.inTheHomeFolder) qputenv("HOME", QFile::encodeName(folder_.path()));
  QString settings = connectionString();
  if (passwordFile.namedByTheDataSource) {
    // Puts the setting inside the quoted Data Source, just before its closing quote. PGPASSFILE is
    // not set on this branch, so the file can be found only through passfile.
    settings.replace(QStringLiteral("\";User ID"),
                     QStringLiteral(" passfile=%1\";User ID").arg(path));
  } else {
    qputenv("PGPASSFILE", QFile::encodeName(path));
  }
  const QString shown = passwordFile.inTheHomeFolder ? QStringLiteral("~/") + name : path;
  const QString message = ConnectMessage(settings);
  // The " (" right after the words shows that the advice is complete and that nothing stands
  // between it and libpq's text.
  EXPECT_TRUE(message.startsWith(passwordFile.words.arg(shown) + QStringLiteral(" (")))
      << message.toStdString();
  EXPECT_TRUE(message.endsWith(QStringLiteral("fe_sendauth: no password supplied)")))
      << message.toStdString();
  EXPECT_FALSE(message.contains(QStringLiteral("right-one")));
}

// The file's path goes in twice, the second time so that the command can be copied as it is.
const QString kOpenToOthers = QStringLiteral(
    "The server asks for a password, and the password file %1 can be read by others, so it is "
    "not used; make it private with chmod 600 %1");
// Mode 600, what the messages tell the user to set. The cases add single rights to it.
constexpr QFileDevice::Permissions kPrivate = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// The modes tried are 644, 640 and 602: a right for the group alone, or a right to write without
// one to read, is enough for libpq to pass over the file. PrivateWithoutThisLogin has mode 600 and
// is read, but its line is for another login. The positional flags are forThisLogin,
// namedByTheDataSource and inTheHomeFolder, in that order.
INSTANTIATE_TEST_SUITE_P(
    Passwords, PasswordFileNotUsable,
    testing::Values(
        PasswordFileCase{"ReadableByEveryone", QStringLiteral("pgpass"),
                         kPrivate | QFileDevice::ReadGroup | QFileDevice::ReadOther, true, false,
                         false, kOpenToOthers},
        PasswordFileCase{"ReadableByItsGroup", QStringLiteral("pgpass"),
                         kPrivate | QFileDevice::ReadGroup, true, false, false, kOpenToOthers},
        PasswordFileCase{"WritableByOthers", QStringLiteral("pgpass"),
                         kPrivate | QFileDevice::WriteOther, true, false, false,
                         QStringLiteral("The server asks for a password, and the password file "
                                        "%1 can be changed by others, so it is not used; make "
                                        "it private with chmod 600 %1")},
        PasswordFileCase{"InTheHomeFolder", QStringLiteral(".pgpass"),
                         kPrivate | QFileDevice::ReadGroup | QFileDevice::ReadOther, true, false,
                         true, kOpenToOthers},
        PasswordFileCase{"NamedByTheDataSource", QStringLiteral("pgpass"),
                         kPrivate | QFileDevice::ReadGroup | QFileDevice::ReadOther, true, true,
                         false, kOpenToOthers},
        PasswordFileCase{"PrivateWithoutThisLogin", QStringLiteral("pgpass"), kPrivate, false,
                         false, false,
                         QStringLiteral("The server asks for a password, and the password file "
                                        "%1 holds none for this server, database and login: add "
                                        "a line host:port:database:login:password for them")},
        PasswordFileCase{"NoFile", QString(), kPrivate, true, false, false,
                         QStringLiteral("The server asks for a password, and there is no "
                                        "password file %1: put the password there, in a line "
                                        "host:port:database:login:password, and make the file "
                                        "private with chmod 600 %1")}),
    CaseName());

using db::ColumnType;

TEST(ServerTypes, SerialKeyIsNumberedByTheServer) {
  TestServer server;
  server.execute(QStringLiteral("CREATE TABLE t (k serial PRIMARY KEY, c text)"));
  std::unique_ptr<db::Connection> connection = db::OpenConnection(server.connectionString());
  std::unique_ptr<db::Cursor> cursor = connection->openTable(QStringLiteral("t"));
  EXPECT_EQ(cursor->columns()[0].type, ColumnType::AutoInc);
  EXPECT_TRUE(cursor->columns()[0].autoIncrement);
  // The key is left out, so the server takes it from the sequence, which starts at 1. The cursor
  // must then fetch what the server chose: the second row is expected to show 2.
  cursor->insertRow(0, {{1, QStringLiteral("first")}});
  cursor->insertRow(1, {{1, QStringLiteral("second")}});
  EXPECT_EQ(cursor->value(1, 0).integer, 2);
}

// A value as the server holds it, and as this layer reads it.
struct ReadCase {
  std::string name;
  QString declaration;
  QString stored;  // SQL literal
  db::CellValue::Kind kind;
  // Numerics arrive here as a count of ten-thousandths: 32.38 becomes 323800. -1.234550 would be
  // -12345.5 and rounds away from zero to -12346. The bigint case is 2^53 + 1, which a double
  // cannot hold, so a detour through floating point would show.
  qint64 integer = 0;
  // Dates are days counted from 30 December 1899, with the time as a fraction: 1899-12-29 is -1
  // and 06:00 is 0.25. 1996-07-04 is day 35250, and 10:00 UTC is 18:00 in Taipei, giving 35250.75.
  double real = 0;
  // Also compared when the kind is not Text, like the two numbers above it. Fields a case does not
  // name must therefore be read as 0, 0 and empty.
  QString text = QString();
  friend void PrintTo(const ReadCase& read, std::ostream* out) { *out << read.name; }
};

class ServerValueReading : public testing::TestWithParam<ReadCase> {};

// The row is read through a session with a fixed time zone, so the expected timestamptz value does
// not depend on the server's setting. All four parts of the value are compared, then the row is
// changed through the same cursor.
TEST_P(ServerValueReading, ReadsTheValueInTheRepresentationOfItsType) {
  TestServer server;
  server.execute(QStringLiteral("CREATE TABLE t (k integer PRIMARY KEY, c %1); "
                                "INSERT INTO t VALUES (1, %2)")
                     .arg(GetParam().declaration, GetParam().stored));
  // The session's time zone is Taipei's, eight hours ahead of UTC.
  std::unique_ptr<db::Connection> connection = db::OpenConnection(
      QStringLiteral("Provider=PostgreSQL;Data Source=\"%1 options='-c search_path=%2 -c "
                     "TimeZone=Asia/Taipei'\"")
          .arg(server.conninfo(), server.schema()));
  std::unique_ptr<db::Cursor> cursor = connection->openTable(QStringLiteral("t"));
  ASSERT_EQ(cursor->rowCount(), 1);
  const db::CellValue value = cursor->value(0, 1);
  EXPECT_EQ(value.kind, GetParam().kind);
  EXPECT_EQ(value.integer, GetParam().integer);
  // Exact equality, without a tolerance: the expected value of a case has to be the very same
  // double.
  EXPECT_EQ(value.real, GetParam().real);
  EXPECT_EQ(value.text.toString(), GetParam().text);
  // What was read finds the row again.
  cursor->updateRow(0, {{0, 2}});
  // The change moved the key from 1 to 2. A row that was not found would have made updateRow throw
  // before this line.
  EXPECT_EQ(server.scalar(QStringLiteral("SELECT k FROM t")).toString(), QStringLiteral("2"));
}

using Kind = db::CellValue::Kind;
// A single-precision 0.15 is expected as its widened value, which differs from the double 0.15.
// char(5) keeps the three spaces that pad 'ab'. TextSpellingTheNullMark stores a backslash and an
// N, the mark for NULL in PostgreSQL's COPY text format, and must come back as text. EmptyText and
// NullText differ in their kind alone, so the two must not be merged while reading.
INSTANTIATE_TEST_SUITE_P(
    Values, ServerValueReading,
    testing::Values(
        ReadCase{"RealWidenedFromSingle", "real", "0.15", Kind::Real, 0, 0.150000005960464477539},
        ReadCase{"Double", "double precision", "0.1", Kind::Real, 0, 0.1},
        ReadCase{"CurrencyInTenThousandths", "numeric(19,4)", "32.38", Kind::Integer, 323800},
        ReadCase{"NegativeCurrency", "numeric(19,4)", "-0.0001", Kind::Integer, -1},
        ReadCase{"MoreDigitsRoundHalfAwayFromZero", "numeric(20,6)", "-1.234550", Kind::Integer,
                 -12346},
        ReadCase{"NumericNotANumberKeptAsText", "numeric", "'NaN'", Kind::Text, 0, 0,
                 QStringLiteral("NaN")},
        ReadCase{"BigInt", "bigint", "9007199254740993", Kind::Integer, 9007199254740993},
        ReadCase{"TimestampWithFraction", "timestamp", "'1996-07-04 18:00:00.5'", Kind::Real, 0,
                 35250.75 + 0.5 / 86400},
        ReadCase{"TimestampWithTimeZoneInTheSessionsZone", "timestamptz",
                 "'1996-07-04 10:00:00+00'", Kind::Real, 0, 35250.75},
        ReadCase{"DateBeforeTheEpoch", "date", "'1899-12-29'", Kind::Real, 0, -1},
        ReadCase{"TimeOfDay", "time", "'06:00'", Kind::Real, 0, 0.25},
        ReadCase{"InfiniteTimestampKeptAsText", "timestamp", "'infinity'", Kind::Text, 0, 0,
                 QStringLiteral("infinity")},
        ReadCase{"CharPaddedAsStored", "char(5)", "'ab'", Kind::Text, 0, 0,
                 QStringLiteral("ab   ")},
        ReadCase{"BooleanAsText", "boolean", "true", Kind::Text, 0, 0, QStringLiteral("t")},
        ReadCase{"ChineseText", "varchar(40)", "'陳小明'", Kind::Text, 0, 0,
                 QStringLiteral("陳小明")},
        // Whole tables travel in a text format of tabs, newlines and backslash escapes.
        ReadCase{"TextWithTabsAndLineBreaks", "text", "E'a\\tb\\r\\nc\\t'", Kind::Text, 0, 0,
                 QStringLiteral("a\tb\r\nc\t")},
        ReadCase{"TextWithBackslashes", "varchar(40)", "'C:\\訂單\\'", Kind::Text, 0, 0,
                 QStringLiteral("C:\\訂單\\")},
        ReadCase{"TextSpellingTheNullMark", "text", "'\\N'", Kind::Text, 0, 0,
                 QStringLiteral("\\N")},
        ReadCase{"TextOfControlCharacters", "text", "E'\\b\\f\\x0b\\x01'", Kind::Text, 0, 0,
                 QStringLiteral("\b\f\v\x01")},
        ReadCase{"EmptyText", "text", "''", Kind::Text},
        ReadCase{"NullText", "text", "NULL", Kind::Null}),
    CaseName());

// The type reported for the column is what is compared: bigint has to show as LargeInt, so that it
// can be told apart from a plain integer column.
TEST(ServerBinding, BigIntColumnFailsToBindAsAnIntegerFieldByItsType) {
  TestServer server;
  server.execute(QStringLiteral("CREATE TABLE t (k bigint PRIMARY KEY)"));
  std::unique_ptr<db::Connection> connection = db::OpenConnection(server.connectionString());
  EXPECT_EQ(connection->openTable(QStringLiteral("t"))->columns()[0].type, ColumnType::LargeInt);
}

// The orders table, opened, with another raw connection for the other user.
class ServerSessionTest : public testing::Test {
 protected:
  void SetUp() override {
    // GENERATED BY DEFAULT lets the INSERT give the keys 1 and 2 itself; GENERATED ALWAYS would
    // refuse them.
    server_.execute(QStringLiteral(
        "CREATE TABLE 訂貨主檔 (訂單號碼 integer GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY, "
        "客戶編號 varchar(5)); INSERT INTO 訂貨主檔 VALUES (1, 'A'), (2, 'B')"));
    // The session carries the schema's name as its application_name, by which a test can pick it
    // out in pg_stat_activity.
    connection_ = db::OpenConnection(
        QStringLiteral("Provider=PostgreSQL;Data Source=\"%1 application_name=%2\"")
            .arg(server_.conninfo(), server_.schema()));
    orders_ = connection_->openTable(QStringLiteral("訂貨主檔"));
  }

  TestServer server_;
  std::unique_ptr<db::Connection> connection_;
  std::unique_ptr<db::Cursor> orders_;
};

// The third row is added after the session has been ended, so a row count of 3 shows that refresh
// really read from the server again. The update at the end shows that the new session can also
// write.
TEST_F(ServerSessionTest, SessionEndedByTheServerIsReplacedWithoutAMessage) {
  // Matches the program's session by its application_name. The session of server_ must not match,
  // since the next statement still runs on it.
  server_.execute(QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                                 "WHERE application_name = '%1'")
                      .arg(server_.schema()));
  server_.execute(QStringLiteral("INSERT INTO 訂貨主檔 VALUES (3, 'C')"));
  EXPECT_EQ(DatabaseMessageOf([&] { orders_->refresh(); }), QStringLiteral("(no exception)"));
  EXPECT_EQ(orders_->rowCount(), 3);
  orders_->updateRow(0, {{1, QStringLiteral("X")}});
}

// The other transaction is ended by this same thread, and only after updateRow has returned. If
// updateRow waited for the lock, the test would hang instead of failing.
TEST_F(ServerSessionTest, RowLockedByAnotherOpenTransactionFailsInsteadOfWaiting) {
  pg_conn* other = server_.connectAnother();
  PQclear(PQexec(other, "BEGIN"));
  PQclear(PQexec(other, "UPDATE 訂貨主檔 SET 客戶編號 = 'LOCK' WHERE 訂單號碼 = 1"));
  const QString message = DatabaseMessageOf([&] {
    orders_->updateRow(0, {{1, QStringLiteral("MINE")}});
  });
  // Rolling back releases the lock and leaves the old value 'A' in place, so the cursor's copy of
  // the row is still current and the second attempt can succeed.
  PQclear(PQexec(other, "ROLLBACK"));
  PQfinish(other);
  EXPECT_EQ(message, QStringLiteral("The row is locked by another user who is changing it; try "
                                    "again when they have finished"));
  orders_->updateRow(0, {{1, QStringLiteral("MINE")}});
  EXPECT_EQ(
      server_.scalar(QStringLiteral("SELECT 客戶編號 FROM 訂貨主檔 WHERE 訂單號碼 = 1")).toString(),
      QStringLiteral("MINE"));
}

// TOOLONG has seven characters for a varchar(5). The message is compared whole, so the server's
// text must arrive without a prefix or added details.
TEST_F(ServerSessionTest, ServerRefusalOfAValueIsItsOwnText) {
  const QString message = DatabaseMessageOf([&] {
    orders_->updateRow(0, {{1, QStringLiteral("TOOLONG")}});
  });
  EXPECT_EQ(message, QStringLiteral("value too long for type character varying(5)"));
  // A refused change must not stay in the cursor: it goes on showing the value the server still
  // holds.
  EXPECT_EQ(orders_->value(0, 1).text.toString(), QStringLiteral("A"));
}

}  // namespace
