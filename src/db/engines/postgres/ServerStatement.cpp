/*
 * Gathers a statement's text and its parameter values side by side, then hands both to the session
 * as a read or to SendChange as a change.
 */
#include "ServerStatement.h"

#include "ServerChange.h"

namespace db::postgres {

ServerStatement& ServerStatement::parameter(ServerValue value) {
  values_.push_back(std::move(value));
  // The value is stored first, so the count is already its marker's number: $1 for the first
  // value.
  text_ += u'$' + QString::number(values_.size());
  return *this;
}

ResultHandle ServerStatement::run(ServerSession& session) const {
  return RunWithValues(session, text_, values_);
}

SentChange ServerStatement::sendChange(ServerSession& session) const {
  return SendChange(session, text_, values_);
}

ResultHandle RunWithValues(ServerSession& session, const QString& text,
                           const std::vector<ServerValue>& values) {
  std::vector<Oid> types;
  std::vector<QByteArray> texts;
  std::vector<bool> nulls;
  for (const ServerValue& value : values) {
    types.push_back(value.type);
    texts.push_back(value.text);
    nulls.push_back(value.null);
  }
  return session.run(text.toUtf8(), types, texts, nulls);
}

QString QuotedServerName(const QString& name) {
  QString quoted = name;
  // Doubling an inner quote keeps it from ending the identifier: a"b becomes "a""b".
  quoted.replace(u'"', QLatin1String("\"\""));
  return u'"' + quoted + u'"';
}

}  // namespace db::postgres
