/*
 * Reads a parsed setting value as the type the caller wants. Each reader checks the kind first and
 * throws EConvertError on a mismatch, so a field that does not belong to the stored kind is not
 * handed out. Nothing is converted between kinds except Integer to Float.
 */
#include "PropertyValue.h"

#include <limits>

#include "Exception.h"

namespace core {

namespace {

// Calling toInt on a String value, for example, throws "Integer expected, found String".
void expect(const PropertyValue& value, PropertyValue::Kind kind) {
  if (value.kind != kind) {
    throw EConvertError(QStringLiteral("%1 expected, found %2")
                            .arg(PropertyValue::kindName(kind), PropertyValue::kindName(value.kind)));
  }
}

}  // namespace

int PropertyValue::toInt() const {
  expect(*this, Kind::Integer);
  // The stored integer has 64 bits: 2147483647 passes, while 2147483648 is refused here instead of
  // being changed by the cast below.
  if (integer < std::numeric_limits<int>::min() || integer > std::numeric_limits<int>::max()) {
    throw EConvertError(QStringLiteral("Integer out of range: %1").arg(integer));
  }
  return static_cast<int>(integer);
}

double PropertyValue::toDouble() const {
  if (kind == Kind::Integer) return static_cast<double>(integer);
  expect(*this, Kind::Float);
  return number;
}

bool PropertyValue::toBool() const {
  expect(*this, Kind::Boolean);
  return boolean;
}

const QString& PropertyValue::toString() const {
  expect(*this, Kind::String);
  return text;
}

// Shares its field with toString, so the kind alone tells a quoted 'Form1' from a bare Form1.
const QString& PropertyValue::toIdentifier() const {
  expect(*this, Kind::Identifier);
  return text;
}

const QStringList& PropertyValue::toSet() const {
  expect(*this, Kind::Set);
  return items;
}

const QStringList& PropertyValue::toStringList() const {
  expect(*this, Kind::StringList);
  return items;
}

void PropertyValue::expectEmptyCollection() const { expect(*this, Kind::Collection); }

QString PropertyValue::kindName(Kind kind) {
  switch (kind) {
    case Kind::Integer: return QStringLiteral("Integer");
    case Kind::Float: return QStringLiteral("Float");
    case Kind::Boolean: return QStringLiteral("Boolean");
    case Kind::String: return QStringLiteral("String");
    case Kind::Identifier: return QStringLiteral("Identifier");
    case Kind::Set: return QStringLiteral("Set");
    case Kind::StringList: return QStringLiteral("String list");
    case Kind::Collection: return QStringLiteral("Collection");
  }
  // Reached only by a Kind value outside the enumerators.
  return QStringLiteral("Unknown");
}

}  // namespace core
