#pragma once

#include <QString>
#include <cmath>

#include "db/api/CellValue.h"

// Whether two cells hold the same value in the same kind; NaN is the same as NaN.
inline bool SameKindAndValue(const db::CellValue& first, const db::CellValue& second) {
  if (first.kind != second.kind) return false;
  switch (first.kind) {
    case db::CellValue::Kind::Null:
      return true;
    case db::CellValue::Kind::Integer:
      return first.integer == second.integer;
    case db::CellValue::Kind::Real:
      return first.real == second.real || (std::isnan(first.real) && std::isnan(second.real));
    case db::CellValue::Kind::Text:
      return first.text == second.text;
  }
  return false;
}

// A cell as a broken property shows it.
inline QString Described(const db::CellValue& cell) {
  return QStringLiteral("kind %1 integer %2 real %3 text '%4'")
      .arg(static_cast<int>(cell.kind))
      .arg(cell.integer)
      .arg(cell.real, 0, 'g', 17)
      .arg(cell.text);
}
