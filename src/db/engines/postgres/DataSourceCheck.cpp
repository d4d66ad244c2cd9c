/*
 * Has libpq parse the data source, then either looks through the parsed settings for passwords or,
 * when parsing failed, builds an error text. That text comes from the first of these that fits: an
 * unknown setting's name cut out of libpq's message, a fixed text for a URI, or the place found by
 * walking the string again.
 */
#include "DataSourceCheck.h"

#include <libpq-fe.h>

#include <memory>

#include "db/api/DatabaseError.h"

namespace db::postgres {
namespace {

// Lets the parsed settings be released by libpq, also when a check throws halfway through them.
struct OptionsDeleter {
  void operator()(PQconninfoOption* options) const { PQconninfoFree(options); }
};
using Options = std::unique_ptr<PQconninfoOption, OptionsDeleter>;

// The characters isspace() accepts in the C locale; QChar::isSpace() would take others too, such
// as a no-break space.
bool IsBlank(QChar character) {
  return character == u' ' || character == u'\t' || character == u'\n' || character == u'\r' ||
         character == u'\f' || character == u'\v';
}

bool IsUri(const QString& dataSource) {
  return dataSource.startsWith(QLatin1String("postgresql://")) ||
         dataSource.startsWith(QLatin1String("postgres://"));
}

QString Malformed(const QString& what, qsizetype index) {
  return QStringLiteral("The Data Source is not a valid connection string: %1 at character %2")
      .arg(what)
      .arg(index + 1);
}

// Walks "keyword = value ..." as libpq does, to say where it goes wrong. libpq's own message
// repeats the text there, which may be a password ("missing "=" after "password:secret"").
QString WhereKeywordValueFails(const QString& text) {
  qsizetype index = 0;
  const qsizetype size = text.size();
  while (index < size) {
    while (index < size && IsBlank(text[index])) ++index;
    if (index == size) break;
    // Kept for the message: in "host=a password secret" the second setting starts at index 7, the
    // scan stops at the "s" of "secret" instead of a "=", and character 8 is reported.
    const qsizetype settingStart = index;
    while (index < size && text[index] != u'=' && !IsBlank(text[index])) ++index;
    while (index < size && IsBlank(text[index])) ++index;
    if (index == size || text[index] != u'=') {
      return Malformed(QStringLiteral("the setting there has no \"=\" after its name"),
                       settingStart);
    }
    ++index;
    while (index < size && IsBlank(text[index])) ++index;
    if (index < size && text[index] == u'\'') {
      const qsizetype quoteStart = index++;
      while (index < size && text[index] != u'\'') index += text[index] == u'\\' ? 2 : 1;
      // A backslash skips two characters, so an escaped quote does not close the value; one at the
      // very end leaves index at size + 1, hence ">=".
      if (index >= size) {
        return Malformed(QStringLiteral("the quoted value there is not closed"), quoteStart);
      }
      ++index;
    } else {
      while (index < size && !IsBlank(text[index])) index += text[index] == u'\\' ? 2 : 1;
    }
  }
  return {};
}

// libpq names an unknown setting by its name alone: that, and nothing else of its text, is
// repeated.
QString UnknownSettingName(const QString& libpqMessage) {
  // A message worded otherwise, such as a translated one, gives an empty name, and the caller
  // falls back on its other texts.
  const QLatin1String prefix("invalid connection option \"");
  if (!libpqMessage.startsWith(prefix)) return {};
  const qsizetype end = libpqMessage.indexOf(u'"', prefix.size());
  if (end < 0) return {};
  return libpqMessage.mid(prefix.size(), end - prefix.size());
}

QString MalformedMessage(const QString& dataSource, const QString& libpqMessage) {
  const QString setting = UnknownSettingName(libpqMessage);
  if (!setting.isEmpty()) {
    return QStringLiteral("The Data Source names a setting libpq does not know: \"%1\"")
        .arg(setting);
  }
  if (IsUri(dataSource)) {
    return QStringLiteral(
        "The Data Source is not a valid connection URI (postgresql://host:port/database?setting="
        "value); check its percent-encoding and its settings");
  }
  const QString where = WhereKeywordValueFails(dataSource);
  return where.isEmpty() ? QStringLiteral("The Data Source is not a valid connection string")
                         : where;
}

// libpq also lists the settings that were not given, with a null value; an empty one counts as not
// given too.
bool HasValue(const PQconninfoOption& option) {
  return option.val && option.val[0] != '\0';
}

}  // namespace

QString PasswordRefusedMessage() {
  return QStringLiteral(
      "A password cannot be given in the connection string, which is stored in the program. Put "
      "it in the password file (~/.pgpass, or the file PGPASSFILE names), in a service file, or "
      "let the server authenticate the user (peer or GSS)");
}

void CheckDataSource(const QString& dataSource) {
  char* error = nullptr;
  const Options options(PQconninfoParse(dataSource.toUtf8().constData(), &error));
  if (!options) {
    // The text is copied before libpq's buffer is freed, and the buffer is freed before anything
    // throws.
    const QString libpqMessage = error ? QString::fromUtf8(error).trimmed() : QString();
    PQfreemem(error);
    if (libpqMessage.isEmpty()) ThrowDatabaseError(QStringLiteral("out of memory"));
    ThrowDatabaseError(MalformedMessage(dataSource, libpqMessage));
  }
  // A null keyword ends the array. A password in the user part of a URI arrives under the same
  // keyword as "password=".
  for (const PQconninfoOption* option = options.get(); option->keyword; ++option) {
    if (!HasValue(*option)) continue;
    if (qstrcmp(option->keyword, "password") == 0) ThrowDatabaseError(PasswordRefusedMessage());
    if (qstrcmp(option->keyword, "sslpassword") == 0) {
      ThrowDatabaseError(QStringLiteral(
          "The password of the client's key (sslpassword) cannot be given in the connection "
          "string, which is stored in the program. Put it in a service file, or keep the key in "
          "a file that only its user can read"));
    }
  }
}

}  // namespace db::postgres
