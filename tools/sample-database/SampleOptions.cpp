/*
 * Turns the command line into a SampleOptions in one pass, stopping at the first argument it
 * cannot use, and holds the matching help text. Each argument is first split at "=", then matched
 * by name; options that need a value fetch it through takeValue. Conflicts between options are
 * judged after the loop, so their order does not matter, and a repeated option keeps its last
 * value.
 */
#include "SampleOptions.h"

std::optional<SampleOptions> ParseSampleOptions(const QStringList& arguments, QString& error) {
  SampleOptions options;
  bool outputNamed = false;
  for (qsizetype index = 0; index < arguments.size(); ++index) {
    QString name = arguments[index];
    // Unset means no "=" was given; "--output=" sets an empty value, which is refused below.
    std::optional<QString> value;
    // Only the first "=" splits: "--postgres=dbname=orders" gives the value "dbname=orders".
    if (const qsizetype equals = name.indexOf(u'=');
        name.startsWith(QLatin1String("--")) && equals > 0) {
      value = name.mid(equals + 1);
      name = name.left(equals);
    }
    const auto takeValue = [&]() -> std::optional<QString> {
      if (value) return value;
      // Advancing the loop's own index keeps the value from being read as an option next time
      // round.
      if (index + 1 < arguments.size()) return arguments[++index];
      error = QStringLiteral("%1 needs a value").arg(name);
      return std::nullopt;
    };
    if (name == QLatin1String("--help") || name == QLatin1String("-h")) {
      options.helpAsked = true;
    } else if (name == QLatin1String("--force")) {
      options.replaceExisting = true;
    } else if (name == QLatin1String("--output")) {
      const std::optional<QString> path = takeValue();
      if (!path) return std::nullopt;
      if (path->isEmpty()) {
        error = QStringLiteral("--output needs a file name");
        return std::nullopt;
      }
      options.outputPath = *path;
      outputNamed = true;
    } else if (name == QLatin1String("--postgres")) {
      const std::optional<QString> connection = takeValue();
      if (!connection) return std::nullopt;
      // Blank text must not pass: an empty serverConnection means that a file is written.
      if (connection->trimmed().isEmpty()) {
        error = QStringLiteral("--postgres needs a connection string, such as \"dbname=orders\"");
        return std::nullopt;
      }
      options.serverConnection = *connection;
    } else if (name == QLatin1String("--orders")) {
      const std::optional<QString> count = takeValue();
      if (!count) return std::nullopt;
      bool isNumber = false;
      // toInt also reports failure for numbers beyond int. Zero is accepted and gives tables
      // without rows.
      options.orderCount = count->toInt(&isNumber);
      if (!isNumber || options.orderCount < 0) {
        error = QStringLiteral("--orders needs a number of orders, not '%1'").arg(*count);
        return std::nullopt;
      }
    } else {
      // Quotes the whole argument, since name may have lost its "=value" part.
      error = QStringLiteral("unknown option '%1'").arg(arguments[index]);
      return std::nullopt;
    }
  }
  // outputPath has a default and cannot tell whether --output was given, hence the separate flag.
  if (outputNamed && !options.serverConnection.isEmpty()) {
    error = QStringLiteral("--output and --postgres exclude each other: a file or a server");
    return std::nullopt;
  }
  return options;
}

// The defaults quoted here repeat those in SampleOptions and must change with them.
QString SampleUsage() {
  return QStringLiteral(
      "Usage: make-sample-database [--output FILE | --postgres CONNECTION] [--orders N] [--force]\n"
      "Makes an order database from synthetic data: an SQLite file, or the two tables in a\n"
      "PostgreSQL database.\n"
      "  --output FILE          the file to make (default Northwind.mdb in the working folder)\n"
      "  --postgres CONNECTION  a libpq connection string or URI of an existing database, such\n"
      "                         as \"host=db.example dbname=orders\"; no password in it: libpq\n"
      "                         reads it from ~/.pgpass (PGPASSFILE) or a service file\n"
      "  --orders N             how many orders (default 830, with about 2,150 order lines)\n"
      "  --force                replace FILE when it exists, or tables that hold rows\n");
}
