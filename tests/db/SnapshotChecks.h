#pragma once

#include <set>

#include "db/api/Cursor.h"

// Rows enough for several pages, each marked with the generation of the change that wrote it
// last; another user marks every row with a new generation in one transaction after another.
constexpr int kSnapshotRows = 60000;

// The generations the rows of one read show: a snapshot shows exactly one.
inline std::set<qint64> GenerationsOf(const db::Cursor& cursor, int column = 1) {
  std::set<qint64> generations;
  for (int row = 0; row < cursor.rowCount(); ++row) {
    generations.insert(cursor.value(row, column).integer);
  }
  return generations;
}
