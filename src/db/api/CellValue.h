#pragma once

#include <QStringView>
#include <QtGlobal>

namespace db {

// One value of a fetched row, read from the row store without copying. The representation follows
// the column's type:
//   SmallInt, Integer, LargeInt, Word, AutoInc: Integer
//   BCD: Integer, a count of ten-thousandths (32.38 is 323800)
//   Single, Float: Real (a Single widened exactly)
//   DateTime: Real, days since 30 December 1899 with the time of day as the fraction
//   WideString, Memo: Text
// A stored value that does not fit its column's type (text in a DATETIME column) comes as it was
// stored: Text, Integer or Real. `text` stays valid until the row store next changes; rows
// appended by a fetch in the background move no text.
struct CellValue {
  enum class Kind : quint8 { Null, Integer, Real, Text };
  Kind kind = Kind::Null;
  qint64 integer = 0;
  double real = 0;
  QStringView text;

  bool isNull() const { return kind == Kind::Null; }
};

}  // namespace db
