#pragma once

#include <QByteArrayView>
#include <QStringView>

#include "db/api/CellValue.h"

namespace db {

// A value on its way into the row store, already in the representation CellValue gives back.
// Text comes either as UTF-8 straight from the engine or as UTF-16.
struct StoredCell {
  CellValue::Kind kind = CellValue::Kind::Null;
  qint64 integer = 0;
  double real = 0;
  QByteArrayView utf8;  // Text from the engine
  QStringView utf16;    // Text from this program, used when utf8 is empty

  static StoredCell Null() { return {}; }
  static StoredCell Integer(qint64 value) { return {CellValue::Kind::Integer, value, 0, {}, {}}; }
  static StoredCell Real(double value) { return {CellValue::Kind::Real, 0, value, {}, {}}; }
  static StoredCell Utf8(QByteArrayView text) { return {CellValue::Kind::Text, 0, 0, text, {}}; }
};

}  // namespace db
