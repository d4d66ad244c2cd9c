#pragma once

#include <QString>

namespace db {

// The type a result column is described with, from its declared type.
enum class ColumnType {
  Unknown,     // nothing known: an expression whose first value is null, a blob
  SmallInt,    // signed 16-bit integer
  Integer,     // signed 32-bit integer
  LargeInt,    // signed 64-bit integer: an expression's integer values
  Word,        // unsigned 8- or 16-bit integer
  AutoInc,     // signed 32-bit integer numbered by the database
  BCD,         // exact decimal, read and written as a count of ten-thousandths
  Single,      // single-precision float, read widened to double
  Float,       // double-precision float
  DateTime,    // days since 30 December 1899, the time of day as the fraction
  WideString,  // text of a declared size
  Memo,        // text without a declared size
};

// "Integer", "WideString", ... as the type-mismatch message names it.
QString ColumnTypeName(ColumnType type);

// What a result column is, as the data layer needs it to bind a field and to write a row back.
struct ColumnDescription {
  QString name;  // as the database reports it, renamed when nameless or a duplicate
  ColumnType type = ColumnType::Unknown;
  int size = 0;       // characters of a WideString; 0 for other types
  int precision = 0;  // digits of a BCD
  int scale = 0;      // digits after the point of a BCD
  bool autoIncrement = false;
  bool key = false;        // part of the table's primary key
  QString originTable;     // empty for an expression
  QString originColumn;    // empty for an expression
  bool updatable = false;  // a change to it can be written back
};

}  // namespace db
