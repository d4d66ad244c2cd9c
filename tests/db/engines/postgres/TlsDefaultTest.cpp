// Over TCP the program asks for TLS with the server's certificate checked, unless the user has
// chosen otherwise, so that a server that is not the one named never gets the password.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "FaultRelay.h"
#include "TestDatabase.h"
#include "TestServer.h"
#include "db/api/Connection.h"
#include "db/engines/postgres/TlsDefault.h"

namespace {

// Sets an environment variable for as long as it lives; a null value unsets it.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, const char* value)
      : name_(name), had_(qEnvironmentVariableIsSet(name)), before_(qgetenv(name)) {
    if (value) {
      qputenv(name, value);
    } else {
      qunsetenv(name);
    }
  }
  ~ScopedEnvironment() {
    if (had_) {
      qputenv(name_, before_);
    } else {
      qunsetenv(name_);
    }
  }

 private:
  const char* name_;
  bool had_;
  QByteArray before_;
};

struct TlsCase {
  const char* name;
  const char* dataSource;
  const char* environmentMode;  // PGSSLMODE, or null
  bool chosen;
};

class TlsChoice : public testing::TestWithParam<TlsCase> {};

TEST_P(TlsChoice, OnlyANamedModeKeepsTheCheckedDefaultAway) {
  QTemporaryDir folder;
  const QString services = folder.filePath(QStringLiteral("pg_service.conf"));
  QFile file(services);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("# the team's services\n[team]\nhost=db.example\nsslmode = disable\n\n"
             "[plain]\nhost=db.example\ndbname=orders\n");
  file.close();
  const ScopedEnvironment serviceFile("PGSERVICEFILE", services.toUtf8().constData());
  const ScopedEnvironment service("PGSERVICE", nullptr);
  const ScopedEnvironment mode("PGSSLMODE", GetParam().environmentMode);
  EXPECT_EQ(db::postgres::TlsModeChosen(QString::fromUtf8(GetParam().dataSource)),
            GetParam().chosen);
}

INSTANTIATE_TEST_SUITE_P(
    DataSources, TlsChoice,
    testing::Values(TlsCase{"HostOnly", "host=db.example dbname=orders", nullptr, false},
                    TlsCase{"ModeInTheString", "host=db.example sslmode=disable", nullptr, true},
                    TlsCase{"ModeInAUri", "postgresql://db.example/orders?sslmode=require",
                            nullptr, true},
                    TlsCase{"ModeInTheService", "service=team", nullptr, true},
                    TlsCase{"ServiceWithoutAMode", "service=plain", nullptr, false},
                    TlsCase{"ModeInTheEnvironment", "host=db.example", "prefer", true},
                    TlsCase{"UnreadableString", "host='unterminated", nullptr, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The test server speaks no TLS: over TCP the program refuses it before any password is asked for,
// and connects once the connection string says that plain TCP will do.
TEST(TlsDefault, OverTcpAServerWithoutACertificateIsRefusedUnlessTheStringSaysOtherwise) {
  test_support::TestServer server;
  test_support::FaultRelay relay(server.socketPath());
  const QString overTcp =
      server.conninfo() + QStringLiteral(" host=127.0.0.1 port=%1").arg(relay.port());
  const auto connectThrough = [](const QString& conninfo) {
    return db::OpenConnection(
        QStringLiteral("Provider=PostgreSQL;Data Source=\"%1\"").arg(conninfo));
  };
  const QString message = DatabaseMessageOf([&] { connectThrough(overTcp); });
  EXPECT_TRUE(message.contains(QStringLiteral("SSL"))) << message.toStdString();
  EXPECT_NO_THROW(connectThrough(overTcp + QStringLiteral(" sslmode=disable")));
}

}  // namespace
