/*
 * Turns libpq failures into exceptions, either from the connection's own message or from the
 * results of a sent command.
 */
#include "ServerError.h"

#include <libpq-fe.h>

#include <QByteArray>
#include <stdexcept>
#include <string>

namespace {

std::string Trimmed(const char* message) {
  return QByteArray(message).trimmed().toStdString();
}

}  // namespace

void ThrowServerError(pg_conn* connection) {
  throw std::runtime_error(Trimmed(PQerrorMessage(connection)));
}

void CheckResults(pg_conn* connection) {
  std::string failure;
  // Every result is taken, also after a failure, so that the connection is ready again.
  while (PGresult* result = PQgetResult(connection)) {
    const ExecStatusType status = PQresultStatus(result);
    if (failure.empty() && status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
      const char* primary = PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY);
      // The text belongs to the result, so it is copied before PQclear. Errors raised by libpq
      // itself carry no primary field, hence the fallback.
      failure = Trimmed(primary ? primary : PQresultErrorMessage(result));
    }
    PQclear(result);
  }
  if (!failure.empty()) throw std::runtime_error(failure);
}
