#pragma once

#include <QString>
#include <QStringList>

// One run of the sample-database tool, its output and error text merged.
struct ToolRun {
  int exitCode = -1;  // -1 when it crashed or did not end
  QString output;
};

ToolRun RunSampleTool(const QString& workingFolder, const QStringList& arguments);
