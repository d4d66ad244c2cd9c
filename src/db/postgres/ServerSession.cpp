/*
 * Opens a libpq connection, sets it up and runs parameterised requests on it. A request first
 * passes through connection(), which reopens a connection libpq knows to be broken, and
 * configure() follows each opening so that the settings are in force. Failures leave as exceptions
 * carrying the server's or libpq's text.
 */
#include "ServerSession.h"

#include "ServerError.h"
#include "db/DatabaseError.h"

namespace db {
namespace {

// Settings every request relies on: dates and numbers in the forms the decoder reads, floats
// with every digit, and a wait for another session's row lock that ends instead of hanging the
// window.
constexpr const char* kSessionSettings =
    "SET DateStyle = 'ISO, YMD'; SET IntervalStyle = 'postgres'; SET extra_float_digits = 1; "
    "SET lock_timeout = '3s'";

// libpq wants arrays ended by a null pointer. The pointers refer to `texts`, which must outlive
// them.
std::vector<const char*> Pointers(const std::vector<QByteArray>& texts) {
  std::vector<const char*> pointers;
  pointers.reserve(texts.size() + 1);
  for (const QByteArray& text : texts) pointers.push_back(text.constData());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

ServerSession::ServerSession(ServerLogin login) : login_(std::move(login)) {
  const std::vector<const char*> keywords = Pointers(login_.keywords);
  const std::vector<const char*> values = Pointers(login_.values);
  connection_ = PQconnectdbParams(keywords.data(), values.data(), 1);
  if (PQstatus(connection_) != CONNECTION_OK) {
    // The message is copied before PQfinish frees its owner.
    const QString message = ConnectionMessage(connection_);
    PQfinish(connection_);
    connection_ = nullptr;
    ThrowDatabaseError(message);
  }
  configure();
}

ServerSession::~ServerSession() {
  PQfinish(connection_);
}

// PQexec stops at the first statement that fails and returns that result, so one check covers them
// all.
void ServerSession::configure() {
  ResultHandle result(PQexec(connection_, kSessionSettings));
  if (!Succeeded(result.get())) ThrowServerError(connection_, result.get());
}

// A reset starts a new server session without the earlier SETs, hence configure(). After a failed
// reset the next call tries again.
PGconn* ServerSession::connection() {
  if (PQstatus(connection_) == CONNECTION_OK) return connection_;
  PQreset(connection_);
  if (PQstatus(connection_) != CONNECTION_OK) ThrowDatabaseError(ConnectionMessage(connection_));
  configure();
  return connection_;
}

// The three lists run in parallel, one entry per parameter. A null pointer means SQL NULL, while
// an empty value stays an empty text. The final 0 asks for results as text.
ResultHandle ServerSession::run(const QByteArray& text, const std::vector<Oid>& types,
                                const std::vector<QByteArray>& values,
                                const std::vector<bool>& nulls) {
  PGconn* server = connection();
  std::vector<const char*> pointers;
  pointers.reserve(values.size());
  for (std::size_t index = 0; index < values.size(); ++index) {
    pointers.push_back(nulls[index] ? nullptr : values[index].constData());
  }
  ResultHandle result(PQexecParams(server, text.constData(), static_cast<int>(values.size()),
                                   types.data(), pointers.data(), nullptr, nullptr, 0));
  if (!Succeeded(result.get())) ThrowServerError(server, result.get());
  return result;
}

}  // namespace db
