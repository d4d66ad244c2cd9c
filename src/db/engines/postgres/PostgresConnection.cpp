#include "PostgresConnection.h"

#include <string_view>

#include "DataSourceCheck.h"
#include "ParameterMarkers.h"
#include "ServerError.h"
#include "ServerParameters.h"
#include "ServerResultFetcher.h"
#include "ServerStatement.h"
#include "ServerWait.h"
#include "TlsDefault.h"
#include "WholeTableSelect.h"
#include "db/api/DatabaseError.h"
#include "db/cursor/ClientCursor.h"

namespace db::postgres {
namespace {

constexpr std::string_view kSyntaxError = "42601";

bool HasPasswordKey(const ConnectionString& settings) {
  return settings.contains(QStringLiteral("Password")) || settings.contains(QStringLiteral("Pwd"));
}

ServerLogin LoginOf(const ConnectionString& settings) {
  ServerLogin login;
  const auto add = [&login](const char* keyword, const QByteArray& value) {
    login.keywords.emplace_back(keyword);
    login.values.push_back(value);
  };
  // Before the data source, so that a setting of its own wins. A dead link ends a request in
  // about kServerAnswerLimit: probes after 10 s of silence, every 5 s, four unanswered end it;
  // data the server never acknowledges ends it after 30 s.
  add("connect_timeout", "10");
  add("keepalives", "1");
  add("keepalives_idle", "10");
  add("keepalives_interval", "5");
  add("keepalives_count", "4");
  add("tcp_user_timeout", "30000");
  add("fallback_application_name", "orders");
  const QString dataSource = settings.value(QStringLiteral("Data Source"));
  if (!TlsModeChosen(dataSource)) add("sslmode", kDefaultTlsMode);
  add("dbname", dataSource.toUtf8());
  const QString user = settings.value(QStringLiteral("User ID"));
  if (!user.isEmpty()) add("user", user.toUtf8());
  add("client_encoding", "UTF8");
  return login;
}

}  // namespace

PostgresConnection::PostgresConnection(SharedSession session) : session_(std::move(session)) {}

std::unique_ptr<Cursor> PostgresConnection::openTable(const QString& tableName,
                                                      const QStringList& columns) {
  return std::make_unique<ClientCursor>(std::make_unique<ServerResultFetcher>(
      session_, DescribeWholeTableRead(*session_, tableName, columns)));
}

std::unique_ptr<Cursor> PostgresConnection::openCommand(
    const QString& text, const std::vector<CommandParameter>& parameters) {
  NumberedCommand command = NumberParameterMarkers(text);
  return std::make_unique<ClientCursor>(std::make_unique<ServerResultFetcher>(
      session_, std::move(command.text), ServerParameters(parameters, command.markerCount)));
}

void PostgresConnection::prepare(const QString& text) {
  const QByteArray numbered = NumberParameterMarkers(text).text.toUtf8();
  // The drill-down sets the same lines again for every order, its first line alone being
  // unfinished: what the server said of a text once is not asked again. A syntax error stays one;
  // should the tables change under an accepted text, running it reports what is wrong.
  if (acceptedTexts_.contains(numbered)) return;
  if (const auto refused = syntaxErrors_.constFind(numbered); refused != syntaxErrors_.cend()) {
    std::rethrow_exception(*refused);
  }
  session_->reading([&](PGconn* server) {
    // The check reads the tables, so it waits for their locks, and a date in the text is read
    // by DateStyle.
    if (!QueueSettings(server) || !PQsendPrepare(server, "", numbered.constData(), 0, nullptr) ||
        !PQpipelineSync(server)) {
      ThrowDatabaseError(ConnectionMessage(server));
    }
    const ResultHandle prepared = TakeAnswerWithSettings(server);
    if (Succeeded(prepared.get())) return 0;
    const char* state = PQresultErrorField(prepared.get(), PG_DIAG_SQLSTATE);
    try {
      ThrowServerError(server, prepared.get());
    } catch (...) {
      if (state && std::string_view(state) == kSyntaxError) {
        syntaxErrors_.insert(numbered, std::current_exception());
      }
      throw;
    }
  });
  acceptedTexts_.insert(numbered);
}

std::unique_ptr<Connection> OpenPostgresConnection(const ConnectionString& settings) {
  if (HasPasswordKey(settings)) ThrowDatabaseError(PasswordRefusedMessage());
  CheckDataSource(settings.value(QStringLiteral("Data Source")));
  return std::make_unique<PostgresConnection>(std::make_shared<ServerSession>(LoginOf(settings)));
}

}  // namespace db::postgres
