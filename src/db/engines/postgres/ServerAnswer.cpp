/*
 * Holds a libpq result to the columns and row count its request asked for, then turns the text of
 * its fields into typed values. CheckedAnswer's constructor checks the columns first and counts
 * rows only on a result that passed. The accessors build on one another: integer and oid narrow
 * what number parsed, number and boolean read through value, and value refuses a null before it
 * hands on text. Refusals end in ThrowUnexpectedAnswer, which builds the message from request,
 * detail and consequence. CheckedAnswer keeps a bare pointer and its views point into the result,
 * so the caller must keep the result alive while either is in use.
 */
#include "ServerAnswer.h"

#include <charconv>

#include "db/api/DatabaseError.h"

namespace db::postgres {
namespace {

// A value in a message is there to be recognised, not read whole.
constexpr qsizetype kLongestShownValue = 40;

// Indexes count from 0 in the code and from 1 in messages: row 0, column 1 reads "column 2 of row
// 1".
QString Place(int row, int column) {
  return QStringLiteral("column %1 of row %2").arg(column + 1).arg(row + 1);
}

// Words for a result that cannot be read as rows. A status without words of its own shows libpq's
// name for it, such as PGRES_FATAL_ERROR.
QString ResultStatusWords(ExecStatusType status) {
  switch (status) {
    case PGRES_COMMAND_OK:
      return QStringLiteral("no columns");
    case PGRES_COPY_OUT:
    case PGRES_COPY_IN:
    case PGRES_COPY_BOTH:
      return QStringLiteral("a copy");
    default:
      return QString::fromUtf8(PQresStatus(status));
  }
}

}  // namespace

void ThrowUnexpectedAnswer(const QString& request, const QString& detail,
                           const QString& consequence) {
  QString message =
      QStringLiteral("The server's answer to %1 was not what the program expects (%2)")
          .arg(request, detail);
  if (!consequence.isEmpty()) message += QStringLiteral("; ") + consequence;
  throw UnexpectedServerAnswer(WithoutTrailingPunctuation(message));
}

// Zero takes the plural, as in "0 rows".
QString CountOf(qint64 count, const char* one, const char* many) {
  return QString::number(count) + u' ' + QString::fromLatin1(count == 1 ? one : many);
}

QString WhereExpected(qint64 count) {
  return QStringLiteral("where %1 %2 expected")
      .arg(count)
      .arg(QLatin1String(count == 1 ? "was" : "were"));
}

QString ShownValue(QByteArrayView value) {
  // first() must not be asked for more than the view holds, hence the min. The limit counts bytes
  // of UTF-8, not characters.
  const QString text = QString::fromUtf8(value.first(std::min(value.size(), kLongestShownValue)));
  return u'\'' + text +
         (value.size() > kLongestShownValue ? QStringLiteral("…'") : QStringLiteral("'"));
}

QString ColumnsMismatch(const PGresult* result, const std::vector<Oid>& columnTypes) {
  // PQresultStatus reports a null result as a fatal error, so without this test a missing answer
  // would read as a failed one.
  if (!result) return QStringLiteral("none came");
  const ExecStatusType status = PQresultStatus(result);
  const bool copy = status == PGRES_COPY_OUT;
  if (status != PGRES_TUPLES_OK && status != PGRES_SINGLE_TUPLE && !copy) {
    return ResultStatusWords(status);
  }
  const int columns = PQnfields(result);
  // The count is settled before the loop below, which indexes columnTypes by the result's own
  // column numbers.
  if (columns != static_cast<int>(columnTypes.size())) {
    return CountOf(columns, "column", "columns") + u' ' +
           WhereExpected(static_cast<qint64>(columnTypes.size()));
  }
  // COPY's text format is the one asked for, and the only one its rows are read in.
  if (copy) return PQbinaryTuples(result) ? QStringLiteral("a copy in binary format") : QString();
  for (int column = 0; column < columns; ++column) {
    const Oid type = PQftype(result, column);
    // The format is tested even where any type will do, because the values are later parsed as
    // text.
    if (PQfformat(result, column) != 0) {
      return QStringLiteral("column %1 in binary format").arg(column + 1);
    }
    if (columnTypes[column] != kAnyServerType && type != columnTypes[column]) {
      return QStringLiteral("column %1 of type %2 where type %3 was expected")
          .arg(column + 1)
          .arg(type)
          .arg(columnTypes[column]);
    }
  }
  return QString();
}

void CheckAnswerColumns(const PGresult* result, const QString& request,
                        const std::vector<Oid>& columnTypes, const QString& consequence) {
  const QString mismatch = ColumnsMismatch(result, columnTypes);
  if (!mismatch.isEmpty()) ThrowUnexpectedAnswer(request, mismatch, consequence);
}

// The initialisers fill request_ and consequence_ before the body runs, and both checks in the
// body need them for their messages.
CheckedAnswer::CheckedAnswer(const PGresult* result, QString request, const AnswerShape& shape,
                             QString consequence)
    : result_(result), request_(std::move(request)), consequence_(std::move(consequence)) {
  CheckAnswerColumns(result_, request_, shape.columnTypes, consequence_);
  rows_ = PQntuples(result_);
  // Both bounds are inclusive. OneRow gives 1 and 1, so two rows fail with "2 rows where 1 was
  // expected"; AnyRows starts at 0, so an empty result passes.
  if (rows_ < shape.fewestRows || rows_ > shape.mostRows) {
    const QString expected = shape.fewestRows == shape.mostRows
                                 ? QString::number(shape.fewestRows)
                                 : QStringLiteral("at least %1").arg(shape.fewestRows);
    refuse(QStringLiteral("%1 where %2 %3 expected")
               .arg(CountOf(rows_, "row", "rows"), expected,
                    QLatin1String(shape.mostRows == 1 ? "was" : "were")));
  }
}

void CheckedAnswer::refuse(const QString& detail) const {
  ThrowUnexpectedAnswer(request_, detail, consequence_);
}

bool CheckedAnswer::isNull(int row, int column) const {
  return PQgetisnull(result_, row, column) != 0;
}

QByteArrayView CheckedAnswer::text(int row, int column) const {
  // For a null field libpq gives an empty string and length 0, so a caller that must tell null
  // from empty text asks isNull first.
  return QByteArrayView(PQgetvalue(result_, row, column), PQgetlength(result_, row, column));
}

QByteArrayView CheckedAnswer::value(int row, int column) const {
  if (isNull(row, column)) {
    refuse(QStringLiteral("no value in %1, where one was expected").arg(Place(row, column)));
  }
  return text(row, column);
}

bool CheckedAnswer::boolean(int row, int column) const {
  // Reading through value means a null is refused here and never taken for false.
  const QByteArrayView text = value(row, column);
  if (text == "t") return true;
  if (text == "f") return false;
  refuse(QStringLiteral("%1 in %2, where true or false was expected")
             .arg(ShownValue(text), Place(row, column)));
}

int CheckedAnswer::integer(int row, int column) const {
  const qint64 read = number(row, column);
  // number has already refused whatever is no whole number, so only the range is left to test:
  // 3000000000 parses there and is refused here, being above 2147483647.
  if (read < std::numeric_limits<int>::min() || read > std::numeric_limits<int>::max()) {
    refuse(QStringLiteral("%1 in %2, where a number of 32 bits was expected")
               .arg(ShownValue(text(row, column)), Place(row, column)));
  }
  return static_cast<int>(read);
}

std::optional<int> CheckedAnswer::integerOrNull(int row, int column) const {
  if (isNull(row, column)) return std::nullopt;
  return integer(row, column);
}

qint64 CheckedAnswer::number(int row, int column) const {
  const QByteArrayView text = value(row, column);
  qint64 number = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, number);
  // from_chars stops at the first character it cannot use, so "12a" parses as 12 with stop short
  // of end and is refused. A leading blank or plus sign, or a value beyond 64 bits, comes back as
  // an error.
  if (text.isEmpty() || error != std::errc() || stop != end) {
    refuse(QStringLiteral("%1 in %2, where a whole number was expected")
               .arg(ShownValue(text), Place(row, column)));
  }
  return number;
}

Oid CheckedAnswer::oid(int row, int column) const {
  const qint64 read = number(row, column);
  // The range is tested while the value still has 64 bits; after the cast -1 would pass for
  // 4294967295.
  if (read < 0 || read > std::numeric_limits<Oid>::max()) {
    refuse(QStringLiteral("%1 in %2, where an object id was expected")
               .arg(ShownValue(text(row, column)), Place(row, column)));
  }
  return static_cast<Oid>(read);
}

}  // namespace db::postgres
