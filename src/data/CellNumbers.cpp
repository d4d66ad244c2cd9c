/*
 * Translates between database cells and numbers, with the column type deciding what an integer
 * means and which form is written back. The exact count of ten-thousandths is taken directly where
 * the cell allows it, and through a double otherwise.
 */
#include "CellNumbers.h"

#include <cmath>

#include "NumberText.h"

namespace data {

std::optional<double> NumberOfCell(const db::CellValue& cell, db::ColumnType columnType) {
  switch (cell.kind) {
    case db::CellValue::Kind::Null:
      return std::nullopt;
    case db::CellValue::Kind::Integer:
      // A BCD integer of 12345 stands for 1.2345.
      if (columnType == db::ColumnType::BCD) return static_cast<double>(cell.integer) / 10000.0;
      return static_cast<double>(cell.integer);
    case db::CellValue::Kind::Real:
      return cell.real;
    case db::CellValue::Kind::Text: {
      bool ok = false;
      // Qt reads this in the C locale, so the separator is a point whatever the user's settings.
      const double value = cell.text.toDouble(&ok);
      if (!ok) return std::nullopt;
      return value;
    }
  }
  return std::nullopt;
}

std::optional<qint64> TenThousandthsOfCell(const db::CellValue& cell, db::ColumnType columnType) {
  // The count is returned untouched: a double would lose its last digits above 2 to the power 53.
  if (cell.kind == db::CellValue::Kind::Integer && columnType == db::ColumnType::BCD)
    return cell.integer;
  if (cell.kind == db::CellValue::Kind::Text)
    return ParseStoredDecimalText(cell.text).tenThousandths;
  const std::optional<double> number = NumberOfCell(cell, columnType);
  if (!number) return std::nullopt;
  return ToTenThousandths(*number);
}

QVariant ColumnNumber(double value, db::ColumnType columnType) {
  switch (columnType) {
    case db::ColumnType::BCD: {
      const std::optional<qint64> tenThousandths = ToTenThousandths(value);
      // A number too large for the count goes on as a double.
      return tenThousandths ? QVariant(*tenThousandths) : QVariant(value);
    }
    case db::ColumnType::Single:
    case db::ColumnType::Float:
    case db::ColumnType::DateTime:
    case db::ColumnType::Unknown:
      return value;
    case db::ColumnType::WideString:
    case db::ColumnType::Memo:
      return QString::number(value, 'g', 15);
    case db::ColumnType::SmallInt:
    case db::ColumnType::Integer:
    case db::ColumnType::LargeInt:
    case db::ColumnType::Word:
    case db::ColumnType::AutoInc:
      // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
      return static_cast<qint64>(std::llround(value));
  }
  return value;
}

}  // namespace data
