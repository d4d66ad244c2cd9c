#include "ValueBinding.h"

#include <QDateTime>
#include <array>
#include <charconv>
#include <cstdio>

#include "SqliteStatement.h"
#include "db/values/StoredDateTime.h"
#include "db/values/VariantKind.h"

namespace db::sqlite {
namespace {

double WidenedSingle(double value) {
  return static_cast<double>(static_cast<float>(value));
}

// The double nearest the decimal value itself. Dividing the count converted to double would
// round twice once the count passes 2^53, and then sometimes miss the nearest one.
double NearestDouble(qint64 tenThousandths) {
  const quint64 magnitude = tenThousandths < 0 ? 0 - static_cast<quint64>(tenThousandths)
                                               : static_cast<quint64>(tenThousandths);
  std::array<char, 32> text{};
  const int length =
      std::snprintf(text.data(), text.size(), "%s%llu.%04llu", tenThousandths < 0 ? "-" : "",
                    magnitude / 10000, magnitude % 10000);
  double value = 0;
  std::from_chars(text.data(), text.data() + length, value);
  return value;
}

// A currency column has numeric affinity: a whole amount is kept exactly as an INTEGER, any other
// as the nearest REAL, which holds about 15 significant digits.
void BindCurrency(sqlite3_stmt* statement, int index, qint64 tenThousandths) {
  if (tenThousandths % 10000 == 0) {
    sqlite3_bind_int64(statement, index, tenThousandths / 10000);
  } else {
    sqlite3_bind_double(statement, index, NearestDouble(tenThousandths));
  }
}

// A day count beyond the years the text form holds is stored as the number itself, which reads
// back as the same value.
void BindDays(sqlite3_stmt* statement, int index, double days) {
  const std::optional<QString> text = FormatStoredDateTime(days);
  // The text keeps whole seconds only; a value it would change is stored as the number.
  if (text && ParseStoredDateTime(text->toUtf8()) == days) {
    BindText(statement, index, *text);
  } else {
    sqlite3_bind_double(statement, index, days);
  }
}

// A whole day count without a text form stays an integer: as a double it could lose digits.
void BindWholeDays(sqlite3_stmt* statement, int index, qint64 days) {
  if (const std::optional<QString> text = FormatStoredDateTime(static_cast<double>(days))) {
    BindText(statement, index, *text);
  } else {
    sqlite3_bind_int64(statement, index, days);
  }
}

void BindInteger(sqlite3_stmt* statement, int index, ColumnType type, qint64 value) {
  switch (type) {
    case ColumnType::BCD:
      return BindCurrency(statement, index, value);
    case ColumnType::Single:
      return (void)sqlite3_bind_double(statement, index, WidenedSingle(static_cast<double>(value)));
    case ColumnType::Float:
      return (void)sqlite3_bind_double(statement, index, static_cast<double>(value));
    case ColumnType::DateTime:
      return BindWholeDays(statement, index, value);
    default:
      sqlite3_bind_int64(statement, index, value);
  }
}

void BindReal(sqlite3_stmt* statement, int index, ColumnType type, double value) {
  switch (type) {
    case ColumnType::Single:
      return (void)sqlite3_bind_double(statement, index, WidenedSingle(value));
    case ColumnType::DateTime:
      return BindDays(statement, index, value);
    default:
      sqlite3_bind_double(statement, index, value);
  }
}

double DaysOf(const QDateTime& moment) {
  const QDate date = moment.date();
  const double timeOfDay = moment.time().msecsSinceStartOfDay() / 86400000.0;
  return WithTimeOfDay(DaysFromCivil(date.year(), date.month(), date.day()), timeOfDay);
}

}  // namespace

void BindVariantValue(sqlite3_stmt* statement, int index, ColumnType type, const QVariant& value) {
  switch (KindOfVariant(value)) {
    case VariantKind::Null:
      return (void)sqlite3_bind_null(statement, index);
    case VariantKind::Integer:
      return BindInteger(statement, index, type, value.toLongLong());
    case VariantKind::Real:
      return BindReal(statement, index, type, value.toDouble());
    case VariantKind::Date:
      return BindDays(statement, index, DaysOf(value.toDate().startOfDay()));
    case VariantKind::DateTime:
      return BindDays(statement, index, DaysOf(value.toDateTime()));
    case VariantKind::Text:
      break;
  }
  BindText(statement, index, value.toString());
}

void BindCommandParameters(sqlite3_stmt* statement,
                           const std::vector<CommandParameter>& parameters) {
  const int markers = sqlite3_bind_parameter_count(statement);
  for (int index = 1; index <= markers && index <= static_cast<int>(parameters.size()); ++index) {
    const CommandParameter& parameter = parameters[index - 1];
    const QVariant& value = parameter.value;
    if (value.isNull()) {
      sqlite3_bind_null(statement, index);
      continue;
    }
    switch (parameter.type) {
      case CommandParameter::Type::Integer:
        sqlite3_bind_int(statement, index, value.toInt());
        break;
      case CommandParameter::Type::LargeInt:
        sqlite3_bind_int64(statement, index, value.toLongLong());
        break;
      case CommandParameter::Type::Float:
        sqlite3_bind_double(statement, index, value.toDouble());
        break;
      case CommandParameter::Type::Text:
        BindText(statement, index, value.toString());
        break;
      case CommandParameter::Type::DateTime:
        BindVariantValue(statement, index, ColumnType::DateTime, value);
        break;
      case CommandParameter::Type::Unknown:
        BindVariantValue(statement, index, ColumnType::Unknown, value);
        break;
    }
  }
}

}  // namespace db::sqlite
