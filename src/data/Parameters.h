#pragma once

#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

#include "FieldTypes.h"
#include "db/api/Connection.h"

namespace core {
class TComponent;
}

namespace data {

enum class TParameterDirection { pdUnknown, pdInput, pdOutput, pdInputOutput, pdReturnValue };

// One parameter of a command, bound to its marker by position.
class TParameter {
 public:
  explicit TParameter(QString name) : name_(std::move(name)) {}

  const QString& Name() const { return name_; }
  void SetName(const QString& name) { name_ = name; }
  // ftUnknown until a value gives it one.
  TFieldType DataType() const { return dataType_; }
  TParameterDirection Direction() const { return direction_; }
  const QVariant& Value() const { return value_; }
  // A value of a parameter without a data type gives it the value's type: an int makes it a
  // 32-bit integer (ftInteger).
  void SetValue(const QVariant& value);

  db::CommandParameter CommandParameter() const;

 private:
  QString name_;
  TFieldType dataType_ = TFieldType::ftUnknown;
  TParameterDirection direction_ = TParameterDirection::pdInput;
  QVariant value_;  // null until set
};

// The parameters of a data set's command, in marker order.
class TParameters {
 public:
  // `owner` names the messages ("ADOQuery1: Parameter 'X' not found").
  explicit TParameters(const core::TComponent* owner) : owner_(owner) {}

  int Count() const { return static_cast<int>(items_.size()); }
  TParameter* Items(int index) const { return items_.at(index).get(); }
  // Letter case ignored; nullptr when none matches.
  TParameter* FindParam(const QString& name) const;
  // Letter case ignored; fails with "<data set>: Parameter '<name>' not found".
  TParameter* ParamByName(const QString& name) const;

  TParameter* AddParameter(const QString& name);
  void Clear() { items_.clear(); }
  // Makes one input parameter per name, in order, replacing the earlier ones.
  void Rebuild(const QStringList& names);

  std::vector<db::CommandParameter> CommandParameters() const;

 private:
  const core::TComponent* owner_;
  std::vector<std::unique_ptr<TParameter>> items_;
};

}  // namespace data
