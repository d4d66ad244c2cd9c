#pragma once

#include <libpq-fe.h>

#include <QByteArrayView>
#include <QString>
#include <limits>
#include <optional>
#include <vector>

#include "core/Exception.h"

namespace db::postgres {

// An answer whose shape is not the one the request asks for: another number of columns, a column
// of another type, another number of rows, or a value that does not read as what it must be. A
// server, or whatever answers in its place, may send any shape, and libpq hands out a null pointer
// for a field that is not there; so every answer is checked before it is read.
class UnexpectedServerAnswer : public core::EOleException {
 public:
  using core::EOleException::EOleException;
};

// Throws UnexpectedServerAnswer: "The server's answer to `request` was not what the program
// expects (`detail`)", then `consequence` when there is one ("nothing was stored").
[[noreturn]] void ThrowUnexpectedAnswer(const QString& request, const QString& detail,
                                        const QString& consequence = QString());

// A column type a request does not rely on: its value is taken as text.
constexpr Oid kAnyServerType = InvalidOid;

// The shape a request's answer must have.
struct AnswerShape {
  std::vector<Oid> columnTypes;  // one per column, kAnyServerType where any type will do
  int fewestRows = 0;
  int mostRows = std::numeric_limits<int>::max();

  static AnswerShape OneRow(std::vector<Oid> types) { return {std::move(types), 1, 1}; }
  static AnswerShape AnyRows(std::vector<Oid> types) { return {std::move(types)}; }
};

// A result of rows held to its shape before any of it is read, and read only through it: every
// value it parses is checked too. A failure is an UnexpectedServerAnswer that names the request.
class CheckedAnswer {
 public:
  // `request` names what was asked, in words that follow "the server's answer to".
  CheckedAnswer(const PGresult* result, QString request, const AnswerShape& shape,
                QString consequence = QString());

  int rows() const { return rows_; }
  bool isNull(int row, int column) const;
  // The value's text; empty for null.
  QByteArrayView text(int row, int column) const;
  // The same, refusing a null.
  QByteArrayView value(int row, int column) const;
  // 't' or 'f', as the server writes a boolean.
  bool boolean(int row, int column) const;
  // A whole number that fits 64 bits, with no blank or sign of its own but a minus.
  qint64 number(int row, int column) const;
  // The same, refusing one that does not fit an int.
  int integer(int row, int column) const;
  std::optional<int> integerOrNull(int row, int column) const;
  // An object id: a number from 0 to 4294967295.
  Oid oid(int row, int column) const;

  [[noreturn]] void refuse(const QString& detail) const;

 private:
  const PGresult* result_;
  QString request_;
  QString consequence_;
  int rows_ = 0;
};

// What makes a result's columns other than `columnTypes` (kAnyServerType where any type will
// do), in the text format asked for; empty when they are as expected. A COPY tells only how many
// columns it sends, and their format.
QString ColumnsMismatch(const PGresult* result, const std::vector<Oid>& columnTypes);
// The same for a result whose rows are read elsewhere (row by row, or a COPY's): throws
// UnexpectedServerAnswer.
void CheckAnswerColumns(const PGresult* result, const QString& request,
                        const std::vector<Oid>& columnTypes,
                        const QString& consequence = QString());

// A number of things in words, "1 column", "3 columns".
QString CountOf(qint64 count, const char* one, const char* many);
// "where 1 was expected", "where 3 were expected".
QString WhereExpected(qint64 count);

// A value from the server as a message shows it: quoted, and cut when long.
QString ShownValue(QByteArrayView value);

}  // namespace db::postgres
