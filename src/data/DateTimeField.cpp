/*
 * Converts date-time values between database cells, edit text, QDateTime and the stored form, a
 * double counting days. Cells enter through valueFromCell and leave through columnValueOf, while
 * typed text and assigned values enter through valueFromText and valueFromPublic. Input from the
 * user or program that cannot be converted throws EDatabaseError, whereas unreadable text from a
 * database becomes null.
 */
#include "DateTimeField.h"

#include "DataMessages.h"
#include "DatabaseError.h"
#include "DateTimeText.h"

namespace data {

namespace {

// A date-time that a database stored as text ("1996-07-04 10:30:00" or ISO 8601). A date alone
// must be the whole text: Qt reads the date at the start of "0044-03-15 12:00:00 BC" and drops the
// rest, which would show another day.
std::optional<double> daysOfStoredText(QStringView text) {
  QString iso = text.toString().trimmed();
  // Index 10 is just past "YYYY-MM-DD", so "1996-07-04 10:30:00" becomes "1996-07-04T10:30:00" and
  // ends up as 35250.4375 days.
  if (iso.size() > 10 && iso.at(10) == QLatin1Char(' ')) iso[10] = QLatin1Char('T');
  QDateTime dateTime = QDateTime::fromString(iso, Qt::ISODateWithMs);
  constexpr qsizetype kDateLength = 10;  // "YYYY-MM-DD"
  if (!dateTime.isValid() && iso.size() == kDateLength) {
    dateTime = QDateTime(QDate::fromString(iso, Qt::ISODate), QTime(0, 0));
  }
  if (!dateTime.isValid()) return std::nullopt;
  return DaysFromDateTime(dateTime);
}

}  // namespace

TDateTimeField::TDateTimeField(core::TComponent* owner) : TField(owner) {
  setDataType(TFieldType::ftDateTime);
}

QString TDateTimeField::displayTextOf(const QVariant& value) const {
  return DateTimeText(value.toDouble());
}

QVariant TDateTimeField::valueFromText(const QString& text) const {
  const std::optional<double> days = ParseDateTimeText(text);
  if (!days) throw EDatabaseError(InvalidDateTimeMessage(text));
  return *days;
}

QVariant TDateTimeField::valueFromPublic(const QVariant& value) const {
  switch (value.typeId()) {
    case QMetaType::QString:
      // Strings follow the locale's formats here, as typed text does, not the ISO form that
      // daysOfStoredText reads.
      return valueFromText(value.toString());
    case QMetaType::QDateTime:
      return DaysFromDateTime(value.toDateTime());
    case QMetaType::QDate:
      return DaysFromDateTime(QDateTime(value.toDate(), QTime(0, 0)));
    default:
      break;
  }
  bool ok = false;
  const double days = value.toDouble(&ok);
  if (!ok) throw EDatabaseError(InvalidDateTimeMessage(value.toString()));
  return days;
}

QVariant TDateTimeField::publicValueOf(const QVariant& value) const {
  return DateTimeFromDays(value.toDouble());
}

QVariant TDateTimeField::valueFromCell(const db::CellValue& cell, db::ColumnType) const {
  switch (cell.kind) {
    case db::CellValue::Kind::Null:
      return {};
    case db::CellValue::Kind::Integer:
      // A whole number of days means midnight of that day.
      return static_cast<double>(cell.integer);
    case db::CellValue::Kind::Real:
      return cell.real;
    case db::CellValue::Kind::Text: {
      const std::optional<double> days = daysOfStoredText(cell.text);
      // Throwing here would make a record unreadable because of one bad cell, so the value reads
      // as null.
      return days ? QVariant(*days) : QVariant();
    }
  }
  return {};
}

QVariant TDateTimeField::columnValueOf(const QVariant& value, db::ColumnType columnType) const {
  // Text columns get a locale-independent form that daysOfStoredText can read back; it keeps whole
  // seconds only. Other column types take the day count itself.
  if (columnType == db::ColumnType::WideString || columnType == db::ColumnType::Memo)
    return DateTimeFromDays(value.toDouble()).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  return value.toDouble();
}

}  // namespace data
