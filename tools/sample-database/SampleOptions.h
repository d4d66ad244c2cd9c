#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// What the user asked the sample-database tool for.
struct SampleOptions {
  QString outputPath = QStringLiteral("Northwind.mdb");  // relative to the working folder
  QString serverConnection;  // --postgres: a libpq connection string; empty: write outputPath
  int orderCount = 830;
  bool replaceExisting = false;  // --force: an existing file, or tables with rows, may be replaced
  bool helpAsked = false;
};

// Reads "--output FILE", "--postgres CONNECTION", "--orders N", "--force" and "--help" (also
// "--option=value"). Returns
// nothing and sets `error` when the arguments make no sense.
std::optional<SampleOptions> ParseSampleOptions(const QStringList& arguments, QString& error);

QString SampleUsage();
