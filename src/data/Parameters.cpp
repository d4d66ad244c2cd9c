/*
 * Holds a command's parameters and turns them into the form the database layer takes. Rebuild lays
 * out one parameter per marker name, callers then find them by name or index and give them values,
 * and CommandParameters copies them out in the same order, which matters because binding goes by
 * position.
 */
#include "Parameters.h"

#include "DataMessages.h"
#include "DatabaseError.h"
#include "core/Component.h"

namespace data {

namespace {

TFieldType typeOfValue(const QVariant& value) {
  switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
      return TFieldType::ftInteger;
    case QMetaType::LongLong:
    // An unsigned 32-bit value can reach 4294967295, beyond a signed 32-bit integer, so it takes
    // the 64-bit type; a UShort, at most 65535, fits the smaller one.
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
      return TFieldType::ftLargeint;
    case QMetaType::Double:
    case QMetaType::Float:
      return TFieldType::ftFloat;
    case QMetaType::QDateTime:
    case QMetaType::QDate:
      return TFieldType::ftDateTime;
    case QMetaType::QString:
      return TFieldType::ftWideString;
    default:
      return TFieldType::ftUnknown;
  }
}

db::CommandParameter::Type commandType(TFieldType type) {
  switch (type) {
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
    case TFieldType::ftWord:
    case TFieldType::ftAutoInc:
      return db::CommandParameter::Type::Integer;
    case TFieldType::ftLargeint:
      return db::CommandParameter::Type::LargeInt;
    case TFieldType::ftBCD:
    case TFieldType::ftFloat:
      return db::CommandParameter::Type::Float;
    case TFieldType::ftDateTime:
      return db::CommandParameter::Type::DateTime;
    case TFieldType::ftWideString:
    case TFieldType::ftMemo:
      return db::CommandParameter::Type::Text;
    case TFieldType::ftUnknown:
      return db::CommandParameter::Type::Unknown;
  }
  // Reached only by a value outside the cases above. With no default label, a compiler can warn
  // when a new field type is left out.
  return db::CommandParameter::Type::Unknown;
}

}  // namespace

void TParameter::SetValue(const QVariant& value) {
  value_ = value;
  // The first non-null value fixes the type: after an int, a double leaves it ftInteger. A null
  // leaves it open for a later value.
  if (dataType_ == TFieldType::ftUnknown && !value.isNull()) dataType_ = typeOfValue(value);
}

db::CommandParameter TParameter::CommandParameter() const {
  db::CommandParameter parameter;
  parameter.name = name_;
  parameter.type = commandType(dataType_);
  parameter.value = value_;
  return parameter;
}

// When a name occurs twice, the first in marker order is returned; the later one is reached
// through Items.
TParameter* TParameters::FindParam(const QString& name) const {
  for (const auto& parameter : items_) {
    if (parameter->Name().compare(name, Qt::CaseInsensitive) == 0) return parameter.get();
  }
  return nullptr;
}

TParameter* TParameters::ParamByName(const QString& name) const {
  TParameter* parameter = FindParam(name);
  if (!parameter) {
    const QString ownerName = owner_ ? owner_->Name() : QString();
    throw EDatabaseError(PrefixedMessage(ownerName, ParameterNotFoundMessage(name)));
  }
  return parameter;
}

// The list owns the parameter. Its address holds while the list grows, since only the owning
// pointers move, and ends with Clear or Rebuild.
TParameter* TParameters::AddParameter(const QString& name) {
  items_.push_back(std::make_unique<TParameter>(name));
  return items_.back().get();
}

void TParameters::Rebuild(const QStringList& names) {
  items_.clear();
  for (const QString& name : names) AddParameter(name);
}

std::vector<db::CommandParameter> TParameters::CommandParameters() const {
  std::vector<db::CommandParameter> parameters;
  parameters.reserve(items_.size());
  for (const auto& parameter : items_) parameters.push_back(parameter->CommandParameter());
  return parameters;
}

}  // namespace data
