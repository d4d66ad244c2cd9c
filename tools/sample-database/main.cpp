// make-sample-database: makes an order database from deterministic synthetic data, as an SQLite
// file or in a PostgreSQL database.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <stdexcept>

#include "SampleDatabaseWriter.h"
#include "SampleOptions.h"
#include "ServerSampleWriter.h"

namespace {

// Returns the exit code, so that callers can report and leave in one statement.
int Fail(const QString& message) {
  QTextStream(stderr) << "make-sample-database: " << message << '\n';
  return 1;
}

// The writer replaces tables within its own transaction, so there is nothing to tidy up here after
// a failure, unlike the file path in main().
int WriteToServer(const SampleOptions& options) {
  try {
    const long long lines = WriteSampleServerDatabase(options.serverConnection, options.orderCount,
                                                      options.replaceExisting);
    QTextStream(stdout) << "Made the tables 訂貨主檔 and 訂貨明細 on the server: "
                        << options.orderCount << " orders, " << lines << " order lines\n";
  } catch (const std::runtime_error& failure) {
    return Fail(QString::fromUtf8(failure.what()));
  }
  return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication application(argc, argv);
  QString error;
  const std::optional<SampleOptions> options =
      ParseSampleOptions(application.arguments().mid(1), error);
  // Parsing errors come before the help request: "--help" with an unknown option still ends with
  // code 1.
  if (!options) return Fail(error + QStringLiteral("\n") + SampleUsage());
  if (options->helpAsked) {
    QTextStream(stdout) << SampleUsage();
    return 0;
  }
  if (!options->serverConnection.isEmpty()) return WriteToServer(*options);
  // Made absolute so that messages show the full location of the file.
  const QString path = QFileInfo(options->outputPath).absoluteFilePath();
  // Checked before any rows are generated, so a refusal comes at once.
  if (QFileInfo::exists(path) && !options->replaceExisting) {
    return Fail(QStringLiteral("%1 exists; use --force to replace it").arg(path));
  }
  // Made beside the target and moved into place only when complete, so that a failed run leaves
  // neither a half-made database nor a missing old one.
  const QString partial = path + QStringLiteral(".partial");
  // Clears what an interrupted run may have left, because the writer creates its tables and needs
  // a new file.
  QFile::remove(partial);
  try {
    const long long lines = WriteSampleDatabase(partial, options->orderCount);
    // QFile::rename does not overwrite, so the old file has to go first, and only once the new one
    // is complete.
    if (QFileInfo::exists(path) && !QFile::remove(path)) {
      throw std::runtime_error("cannot replace " + path.toStdString());
    }
    if (!QFile::rename(partial, path)) {
      throw std::runtime_error("cannot move the new database to " + path.toStdString());
    }
    QTextStream(stdout) << "Made " << QDir::toNativeSeparators(path) << ": " << options->orderCount
                        << " orders, " << lines << " order lines\n";
  } catch (const std::runtime_error& failure) {
    // The writer's database handle is already closed here, as it went out of scope when the
    // exception left the writer or when the call returned.
    QFile::remove(partial);
    return Fail(QString::fromUtf8(failure.what()));
  }
  return 0;
}
