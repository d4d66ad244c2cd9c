#include "WideStringField.h"

namespace data {

TWideStringField::TWideStringField(core::TComponent* owner) : TField(owner) {
  setDataType(TFieldType::ftWideString);
  SetSize(20);
}

QVariant TWideStringField::valueFromText(const QString& text) const {
  return Size() > 0 ? text.left(Size()) : text;
}

QVariant TWideStringField::valueFromPublic(const QVariant& value) const {
  return valueFromText(value.toString());
}

TMemoField::TMemoField(core::TComponent* owner) : TField(owner) {
  setDataType(TFieldType::ftMemo);
}

}  // namespace data
