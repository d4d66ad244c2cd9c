// The throwaway server the test command starts, as the server tests rely on it.
#include <QVariant>

#include "GoogleTestSupport.h"
#include "TestServer.h"

namespace {

using test_support::TestServer;

struct ServerSettingCase {
  std::string name;
  QString query;
  QString expected;
  friend void PrintTo(const ServerSettingCase& setting, std::ostream* out) { *out << setting.name; }
};

class TestServerSettingTest : public testing::TestWithParam<ServerSettingCase> {};

TEST_P(TestServerSettingTest, HoldsWhatTheTestsRelyOn) {
  TestServer server;
  // Values of different types, a setting or a role name, are compared as text so that one test
  // body serves them all.
  EXPECT_EQ(server.scalar(GetParam().query).toString(), GetParam().expected);
}

// The role query filters by the very name it expects back, so it can give that name only when the
// role exists.
INSTANTIATE_TEST_SUITE_P(
    Settings, TestServerSettingTest,
    testing::Values(ServerSettingCase{"NoNetworkListener", QStringLiteral("SHOW listen_addresses"),
                                      QString()},
                    ServerSettingCase{"TextInUtf8", QStringLiteral("SHOW server_encoding"),
                                      QStringLiteral("UTF8")},
                    ServerSettingCase{"RoleThatMustGiveAPassword",
                                      QStringLiteral("SELECT rolname FROM pg_roles "
                                                     "WHERE rolname = 'password_users'"),
                                      QStringLiteral("password_users")}),
    CaseName());

// Both objects live at once and use the same table name, so in a shared namespace the second
// CREATE TABLE would fail. The row goes into the first table before the second exists, and the
// counts 0 and 1 show that neither object reads the other's table.
TEST(TestServerTest, EachTestSeesOnlyItsOwnTables) {
  TestServer first;
  TestServer second;
  first.execute(QStringLiteral("CREATE TABLE t (a integer); INSERT INTO t VALUES (1)"));
  second.execute(QStringLiteral("CREATE TABLE t (a integer)"));
  EXPECT_EQ(second.scalar(QStringLiteral("SELECT count(*) FROM t")).toString(), u"0");
  EXPECT_EQ(first.scalar(QStringLiteral("SELECT count(*) FROM t")).toString(), u"1");
}

}  // namespace
