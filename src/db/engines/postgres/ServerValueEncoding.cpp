/*
 * Writes cell values and QVariants as the text parameters sent to the server, the reverse of
 * decoding. Each encoder picks the text by the kind of the value and the type of its column, and
 * SentType picks the type it is declared as. GuardValue builds on EncodeCellValue but prefers the
 * exact text kept beside a cell, since the decoded value alone may not give back what the server
 * sent.
 */
#include <QDate>
#include <QDateTime>
#include <charconv>
#include <cmath>

#include "ServerTypes.h"
#include "ServerValues.h"
#include "db/api/DatabaseError.h"
#include "db/values/VariantKind.h"

namespace db::postgres {
namespace {

constexpr qint64 kTenThousand = 10000;

QByteArray DecimalText(qint64 tenThousandths) {
  const bool negative = tenThousandths < 0;
  // Negated as unsigned, because the lowest qint64 has no positive counterpart.
  const quint64 magnitude =
      negative ? 0 - static_cast<quint64>(tenThousandths) : static_cast<quint64>(tenThousandths);
  // The padding keeps the fraction's leading zeros: 5 becomes "0.0005" and -12345 becomes
  // "-1.2345".
  QByteArray text = QByteArray::number(magnitude / kTenThousand) + '.' +
                    QByteArray::number(magnitude % kTenThousand).rightJustified(4, '0');
  return negative ? '-' + text : text;
}

// Without a precision, to_chars writes the fewest digits that read back as the same value of that
// type. NaN and the infinities are written in the words ParseFloat reads.
template <typename Number>
QByteArray ShortestText(Number value) {
  if (std::isnan(value)) return QByteArrayLiteral("NaN");
  if (std::isinf(value)) return value > 0 ? QByteArrayLiteral("Infinity") : "-Infinity";
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return QByteArray(buffer, result.ptr - buffer);
}

QByteArray NumberText(double value, const ServerColumn& column) {
  switch (column.type) {
    case ColumnType::BCD:
      // Rounds to four fraction digits, halves away from zero: 1.5 becomes 15000 and is sent as
      // "1.5000".
      return DecimalText(static_cast<qint64>(std::llround(value * kTenThousand)));
    case ColumnType::Single:
      // Narrowed first so that the shortest text is that of a float: a stored 0.1 goes out as
      // "0.1" and not with the extra digits of its widened double.
      return ShortestText(static_cast<float>(value));
    case ColumnType::DateTime:
      return FormatServerDateTime(value, column.serverType);
    case ColumnType::Float:
      return ShortestText(value);
    default:
      // Whole numbers avoid to_chars, which would write 1000000 as "1e+06", a form the server's
      // integer types do not read.
      if (value == std::trunc(value)) return QByteArray::number(static_cast<qint64>(value));
      return ShortestText(value);
  }
}

QByteArray IntegerText(qint64 value, const ServerColumn& column) {
  switch (column.type) {
    case ColumnType::BCD:
      // A BCD cell already counts ten-thousandths, as DecodeNumber stores it: 123457 is sent as
      // "12.3457".
      return DecimalText(value);
    case ColumnType::Single:
    case ColumnType::Float:
    case ColumnType::DateTime:
      // These columns hold doubles, so an integer takes the same path; for DateTime it is a day
      // number at midnight.
      return NumberText(static_cast<double>(value), column);
    default:
      return QByteArray::number(value);
  }
}

// A value kept as text is sent as text; every other as the column's own type.
Oid SentType(const ServerColumn& column) {
  return column.readAsText ? server_type::kText : column.serverType;
}

}  // namespace

ServerValue EncodeCellValue(const CellValue& value, const ServerColumn& column) {
  switch (value.kind) {
    case CellValue::Kind::Null:
      return ServerValue::Null(SentType(column));
    case CellValue::Kind::Integer:
      return ServerValue::Text(SentType(column), IntegerText(value.integer, column));
    case CellValue::Kind::Real:
      return ServerValue::Text(SentType(column), NumberText(value.real, column));
    case CellValue::Kind::Text:
      // Also covers a value that decoding had to keep as text in a number or date column: it goes
      // back as it came.
      return ServerValue::Text(SentType(column), value.text.toUtf8());
  }
  return ServerValue::Null(SentType(column));
}

ServerValue GuardValue(const CellValue& value, const CellValue& exactText,
                       const ServerColumn& column) {
  ServerValue sent = EncodeCellValue(value, column);
  // Undoes the choice of SentType for readAsText columns: here the value is declared as the
  // column's own type.
  sent.type = column.serverType;
  if (exactText.isNull()) return sent;
  const QByteArray exact = exactText.text.toUtf8();
  // An offset alone follows the local time this program holds (see ExactTextCell).
  const bool offsetAlone = exact.startsWith('+') || exact.startsWith('-');
  // A local time of "2024-10-27 02:30:00.000000" with the offset "+01" kept becomes "2024-10-27
  // 02:30:00.000000+01", which names one of the two moments. Any other exact text replaces the
  // encoded one whole.
  sent.text = offsetAlone ? sent.text + exact : exact;
  return sent;
}

ServerValue EncodeVariantValue(const QVariant& value, const ServerColumn& column) {
  const Oid type = SentType(column);
  switch (KindOfVariant(value)) {
    case VariantKind::Null:
      return ServerValue::Null(type);
    case VariantKind::Integer:
      return ServerValue::Text(type, IntegerText(value.toLongLong(), column));
    case VariantKind::Real:
      return ServerValue::Text(type, NumberText(value.toDouble(), column));
    case VariantKind::Date:
      return ServerValue::Text(type, value.toDate().toString(Qt::ISODate).toLatin1());
    case VariantKind::DateTime:
      // Written to the millisecond, the finest a QDateTime holds, and without an offset.
      return ServerValue::Text(
          type, value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toLatin1());
    // Leaves the switch because text needs the check below before it can be sent.
    case VariantKind::Text:
      break;
  }
  const QString text = value.toString();
  // Values go to the server as C strings, which would end the text at the NUL.
  if (text.contains(QChar(u'\0'))) {
    ThrowDatabaseError(QStringLiteral(
        "The text holds the character NUL (code 0), which the server cannot store in text; "
        "remove it and try again"));
  }
  return ServerValue::Text(type, text.toUtf8());
}

}  // namespace db::postgres
