/*
 * Builds the SQL condition that recognises a column still holding the value read from it earlier.
 * Values go in as markers whose binders run later, on the prepared statement. A null needs no
 * marker; any other value gets an exact comparison, joined by OR with a tolerance test where the
 * column type and the kind of value call for one.
 */
#include "RowGuard.h"

#include <cmath>
#include <limits>

#include "SqliteStatement.h"
#include "ValueBinding.h"

namespace db {
namespace {

constexpr double kJulianDayOfEpoch = 2415018.5;  // 30 December 1899 as a julian day number
constexpr double kHalfSecondInDays = 0.5 / 86400.0;
constexpr double kHalfTenThousandth = 0.00005;

BoundSql::Binder BindReal(double value) {
  return
      [value](sqlite3_stmt* statement, int index) { sqlite3_bind_double(statement, index, value); };
}

// Days as a plain count: before 1899 the stored value is negative with the time counting forward.
double LinearDays(double days) {
  if (days >= 0) return days;
  // For -1.25 the whole part is -1 and the quarter day counts forward, giving -0.75: 29 December
  // 1899, 06:00.
  const double wholeDays = std::trunc(days);
  return wholeDays + std::fabs(days - wholeDays);
}

// Half the distance from the nearest float to the next one above; at 1.0 the step is 2^-23, so the
// result is 2^-24.
double HalfSingleStep(double value) {
  const float single = static_cast<float>(value);
  const float next = std::nextafter(single, std::numeric_limits<float>::infinity());
  return (static_cast<double>(next) - static_cast<double>(single)) / 2;
}

}  // namespace

void AppendRowGuard(BoundSql& sql, const QString& columnName, ColumnType type,
                    const CellValue& original) {
  const QString column = QuotedIdentifier(columnName);
  if (original.isNull()) {
    sql << column << QStringLiteral(" IS NULL");
    return;
  }
  // The exact comparison comes first; it also finds values of a kind the column does not expect.
  sql << u'(' << column << QStringLiteral(" IS ");
  sql.marker([type, original](sqlite3_stmt* statement, int index) {
    BindCellValue(statement, index, type, original);
  });
  if (type == ColumnType::BCD && original.kind == CellValue::Kind::Integer) {
    sql << QStringLiteral(" OR abs(") << column << QStringLiteral(" - ");
    // The integer counts ten-thousandths: 12345 is compared as 1.2345.
    sql.marker(BindReal(static_cast<double>(original.integer) / 10000.0));
    sql << QStringLiteral(") <= ");
    sql.marker(BindReal(kHalfTenThousandth));
  } else if (type == ColumnType::Single && original.kind == CellValue::Kind::Real) {
    sql << QStringLiteral(" OR abs(") << column << QStringLiteral(" - ");
    sql.marker(BindReal(original.real));
    sql << QStringLiteral(") <= ");
    sql.marker(BindReal(HalfSingleStep(original.real)));
  } else if (type == ColumnType::DateTime && original.kind == CellValue::Kind::Real) {
    sql << QStringLiteral(" OR abs(julianday(") << column << QStringLiteral(") - ");
    // For 1.5 this binds 2415020.0. Text that is no date makes julianday null, and the test then
    // does not hold.
    sql.marker(BindReal(LinearDays(original.real) + kJulianDayOfEpoch));
    sql << QStringLiteral(") <= ");
    sql.marker(BindReal(kHalfSecondInDays));
  }
  sql << u')';
}

}  // namespace db
