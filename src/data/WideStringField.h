#pragma once

#include "Field.h"

namespace data {

// Unicode text of at most Size characters: a value written is cut to Size; a value read from the
// database is taken whole, whatever its length. Size counts UTF-16 units, as the text is held; a
// character outside the Basic Multilingual Plane takes two, and a cut never splits one.
class TWideStringField : public TField {
 public:
  explicit TWideStringField(core::TComponent* owner);

 protected:
  int defaultDisplayWidth() const override { return Size(); }
  QVariant valueFromText(const QString& text) const override;
  QVariant valueFromPublic(const QVariant& value) const override;
};

// Unicode text without a size.
class TMemoField : public TField {
 public:
  explicit TMemoField(core::TComponent* owner);
};

}  // namespace data
