#include "WideStringField.h"

namespace data {

namespace {

// A lone surrogate has no UTF-8 form; the file would get invalid bytes for it.
QString withoutLoneSurrogates(const QString& text) {
  QString result = text;
  for (qsizetype index = 0; index < result.size(); ++index) {
    const QChar unit = result.at(index);
    const bool pairStart = unit.isHighSurrogate() && index + 1 < result.size() &&
                           result.at(index + 1).isLowSurrogate();
    if (pairStart) {
      ++index;
    } else if (unit.isSurrogate()) {
      result[index] = QChar::ReplacementCharacter;
    }
  }
  return result;
}

// At most `size` UTF-16 units, and never half of a surrogate pair: the pair is dropped whole.
QString cutToUnits(const QString& text, int size) {
  if (size <= 0 || text.size() <= size) return text;
  const bool splitsPair = text.at(size - 1).isHighSurrogate() && text.at(size).isLowSurrogate();
  return text.left(splitsPair ? size - 1 : size);
}

}  // namespace

TWideStringField::TWideStringField(core::TComponent* owner) : TField(owner) {
  setDataType(TFieldType::ftWideString);
  SetSize(20);
}

QVariant TWideStringField::valueFromText(const QString& text) const {
  return cutToUnits(withoutLoneSurrogates(text), Size());
}

QVariant TWideStringField::valueFromPublic(const QVariant& value) const {
  return valueFromText(value.toString());
}

TMemoField::TMemoField(core::TComponent* owner) : TField(owner) {
  setDataType(TFieldType::ftMemo);
}

}  // namespace data
