#pragma once

#include <libpq-fe.h>

#include <QByteArray>
#include <QString>
#include <vector>

#include "ServerSession.h"

namespace db::postgres {

struct SentChange;

// A parameter value in libpq's text form, with the server type it is sent as (0 lets the server
// infer it).
struct ServerValue {
  Oid type = 0;
  bool null = true;
  QByteArray text;

  static ServerValue Null(Oid type) { return {type, true, {}}; }
  static ServerValue Text(Oid type, QByteArray text) { return {type, false, std::move(text)}; }
};

// A statement text written piece by piece with its parameters, so that every value is sent
// apart from the text and none is ever spliced into it.
class ServerStatement {
 public:
  ServerStatement& operator<<(const QString& text) {
    text_ += text;
    return *this;
  }
  // Writes the next "$n" marker, sending `value` for it.
  ServerStatement& parameter(ServerValue value);

  const QString& text() const { return text_; }

  // Runs it as a read.
  ResultHandle run(ServerSession& session) const;
  // Sends it as a change in a transaction of its own (see ServerChange.h).
  SentChange sendChange(ServerSession& session) const;

 private:
  QString text_;
  std::vector<ServerValue> values_;  // in marker order
};

// Runs `text` with `values` for its markers $1, $2, ...
ResultHandle RunWithValues(ServerSession& session, const QString& text,
                           const std::vector<ServerValue>& values);

// Quotes a table or column name for the server's SQL.
QString QuotedServerName(const QString& name);

}  // namespace db::postgres
