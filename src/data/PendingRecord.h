#pragma once

#include <QVariant>
#include <utility>
#include <vector>

namespace data {

// The values assigned since Edit or Insert, by column position: only what changed, never a copy of
// the row, so that editing costs the same on any size of table.
class PendingRecord {
 public:
  // nullptr when the column has not been assigned.
  const QVariant* find(int column) const {
    for (const auto& [assignedColumn, value] : values_)
      if (assignedColumn == column) return &value;
    return nullptr;
  }
  void set(int column, const QVariant& value) {
    for (auto& [assignedColumn, assigned] : values_) {
      if (assignedColumn == column) {
        assigned = value;
        return;
      }
    }
    values_.emplace_back(column, value);
  }
  bool empty() const { return values_.empty(); }
  void clear() { values_.clear(); }
  const std::vector<std::pair<int, QVariant>>& values() const { return values_; }

 private:
  std::vector<std::pair<int, QVariant>> values_;  // column position, value in the field's type
};

}  // namespace data
