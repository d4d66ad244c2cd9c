/*
 * Holds the shared refusal for a row that no longer matches, and the reduction of a change to one
 * value per column.
 */
#include "RowChange.h"

#include <algorithm>

#include "db/api/DatabaseError.h"

namespace db {

void ThrowRowNotFound() {
  ThrowDatabaseError(
      QStringLiteral("Row cannot be located for updating. Some values may have been changed "
                     "since it was last read."));
}

std::vector<ColumnValue> DistinctColumns(const std::vector<ColumnValue>& values) {
  std::vector<ColumnValue> distinct;
  // Walking backwards meets the last value given for a column first, so that one is kept: (2,a),
  // (0,b), (2,c) gives (0,b), (2,c).
  for (auto value = values.rbegin(); value != values.rend(); ++value) {
    const bool seen = std::any_of(distinct.begin(), distinct.end(), [&](const ColumnValue& kept) {
      return kept.first == value->first;
    });
    if (!seen) distinct.push_back(*value);
  }
  std::sort(
      distinct.begin(), distinct.end(),
      [](const ColumnValue& left, const ColumnValue& right) { return left.first < right.first; });
  return distinct;
}

}  // namespace db
