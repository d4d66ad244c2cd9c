#pragma once

#include "Field.h"

namespace data {

// A 64-bit IEEE double, shown in general format with at most Precision (15) significant digits.
class TFloatField : public TField {
 public:
  explicit TFloatField(core::TComponent* owner);

  static const core::PropertyTable& Properties();  // adds Precision
  const core::PropertyTable& properties() const override { return Properties(); }

  int Precision() const { return precision_; }
  void SetPrecision(int precision) { precision_ = precision; }
  TAlignment Alignment() const override { return TAlignment::taRightJustify; }
  // Digits, signs, the exponent letters and the locale's decimal separator.
  bool IsValidChar(QChar character) const override;

 protected:
  QString displayTextOf(const QVariant& value) const override;
  QVariant valueFromText(const QString& text) const override;
  QVariant valueFromPublic(const QVariant& value) const override;
  QVariant valueFromCell(const db::CellValue& cell, db::ColumnType columnType) const override;
  QVariant columnValueOf(const QVariant& value, db::ColumnType columnType) const override;

 private:
  // Refuses a value that the bound column cannot hold with the range message.
  QVariant checkedValue(double value) const;

  int precision_ = 15;  // significant digits shown; more than 15 shows 15
};

}  // namespace data
