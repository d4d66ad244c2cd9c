#include "ConnectionString.h"

namespace db {
namespace {

// Reads text up to the next unquoted `stop` character (or the end); `position` is left on the
// stop character. A value that starts with a quote runs to the matching quote.
QString ReadPart(const QString& text, qsizetype& position, QChar stop) {
  while (position < text.size() && text.at(position).isSpace()) ++position;
  if (position < text.size() && (text.at(position) == u'"' || text.at(position) == u'\'')) {
    const QChar quote = text.at(position++);
    QString value;
    while (position < text.size()) {
      const QChar character = text.at(position++);
      if (character != quote) {
        value += character;
      } else if (position < text.size() && text.at(position) == quote) {
        value += quote;  // a doubled quote stands for one
        ++position;
      } else {
        break;
      }
    }
    while (position < text.size() && text.at(position) != stop && text.at(position) != u';') {
      ++position;  // anything between the closing quote and the separator is ignored
    }
    return value;
  }
  const qsizetype start = position;
  while (position < text.size() && text.at(position) != stop && text.at(position) != u';') {
    ++position;
  }
  return text.mid(start, position - start).trimmed();
}

}  // namespace

ConnectionString::ConnectionString(const QString& text) {
  qsizetype position = 0;
  while (position < text.size()) {
    const QString key = ReadPart(text, position, u'=');
    QString value;
    if (position < text.size() && text.at(position) == u'=') {
      ++position;
      value = ReadPart(text, position, u';');
    }
    if (position < text.size()) ++position;  // the ";" that ends the pair
    if (!key.isEmpty()) settings_.emplace_back(key, value);
  }
}

QString ConnectionString::value(const QString& key) const {
  for (auto setting = settings_.rbegin(); setting != settings_.rend(); ++setting) {
    if (setting->first.compare(key, Qt::CaseInsensitive) == 0) return setting->second;
  }
  return QString();
}

bool ConnectionString::contains(const QString& key) const {
  for (const auto& setting : settings_) {
    if (setting.first.compare(key, Qt::CaseInsensitive) == 0) return true;
  }
  return false;
}

}  // namespace db
