/*
 * Runs the sample tool as a child process in the given folder, waits up to two minutes, and
 * returns its exit code with its text as UTF-8.
 */
#include "SampleToolRun.h"

#include <QProcess>

#ifdef SAMPLE_DATABASE_TOOL

ToolRun RunSampleTool(const QString& workingFolder, const QStringList& arguments) {
  QProcess process;
  process.setWorkingDirectory(workingFolder);
  process.setProcessChannelMode(QProcess::MergedChannels);
  process.start(QStringLiteral(SAMPLE_DATABASE_TOOL), arguments);
  process.waitForFinished(120000);
  return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
          QString::fromUtf8(process.readAll())};
}

#endif
