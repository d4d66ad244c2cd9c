/*
 * Tells whether a TLS mode was already set for a connection, without opening one. It looks in the
 * environment, then in the data source as libpq parses it, then in the service files for the
 * service in use, and stops at the first hit. Only the presence of a setting counts, not which
 * mode it names.
 */
#include "TlsDefault.h"

#include <libpq-fe.h>

#include <QDir>
#include <QFile>
#include <QTextStream>
#include <memory>

namespace db::postgres {
namespace {

// libpq allocates the option array, so PQconninfoFree must release it rather than delete.
struct OptionsFreer {
  void operator()(PQconninfoOption* options) const { PQconninfoFree(options); }
};

QString OptionOf(const PQconninfoOption* options, const char* keyword) {
  // The array ends with an entry whose keyword is null. An option absent from the data source has
  // a null value and gives an empty string.
  for (const PQconninfoOption* option = options; option && option->keyword; ++option) {
    if (qstrcmp(option->keyword, keyword) == 0 && option->val) {
      return QString::fromUtf8(option->val);
    }
  }
  return {};
}

// Whether the section [service] of a service file sets `keyword`.
bool ServiceSets(const QString& path, const QString& service, const QString& keyword) {
  QFile file(path);
  // A file that is missing or unreadable counts as setting nothing.
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return false;
  QTextStream lines(&file);
  bool inService = false;
  while (!lines.atEnd()) {
    const QString line = lines.readLine().trimmed();
    if (line.isEmpty() || line.startsWith(u'#')) continue;
    if (line.startsWith(u'[') && line.endsWith(u']')) {
      // Each header switches the flag, so keys of the next section are not taken for this
      // service's.
      inService = line.mid(1, line.size() - 2).trimmed() == service;
      continue;
    }
    // "sslmode = require" gives "sslmode" here; the value is not looked at.
    if (inService && line.section(u'=', 0, 0).trimmed() == keyword) return true;
  }
  return false;
}

// The service files libpq reads for a service, in its order: the user's, then the system's.
QStringList ServiceFiles() {
  QStringList files;
  const QString userFile = qEnvironmentVariable("PGSERVICEFILE");
  files.append(userFile.isEmpty() ? QDir::home().filePath(QStringLiteral(".pg_service.conf"))
                                  : userFile);
  const QString systemFolder = qEnvironmentVariable("PGSYSCONFDIR");
  files.append(QDir(systemFolder.isEmpty() ? QStringLiteral("/etc/postgresql-common")
                                           : systemFolder)
                   .filePath(QStringLiteral("pg_service.conf")));
  return files;
}

}  // namespace

bool TlsModeChosen(const QString& dataSource) {
  if (!qEnvironmentVariableIsEmpty("PGSSLMODE")) return true;
  const std::unique_ptr<PQconninfoOption, OptionsFreer> options(
      PQconninfoParse(dataSource.toUtf8().constData(), nullptr));
  // A data source libpq cannot read fails the connect with its own message.
  if (!options) return true;
  // PQconninfoParse fills in no defaults, so a value here was written in the data source itself.
  if (!OptionOf(options.get(), "sslmode").isEmpty()) return true;
  QString service = OptionOf(options.get(), "service");
  // A service named in the data source wins over the environment's.
  if (service.isEmpty()) service = qEnvironmentVariable("PGSERVICE");
  if (service.isEmpty()) return false;
  for (const QString& file : ServiceFiles()) {
    if (ServiceSets(file, service, QStringLiteral("sslmode"))) return true;
  }
  return false;
}

}  // namespace db::postgres
