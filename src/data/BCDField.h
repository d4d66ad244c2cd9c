#pragma once

#include "Field.h"

namespace data {

// An exact decimal with four places after the point, stored as a signed 64-bit count of
// ten-thousandths; any number assigned or fetched is rounded to the nearest ten-thousandth. Text
// is read digit by digit, never through a double. A fetched number beyond the 64-bit range is
// held as the double it is, so that it shows as stored.
class TBCDField : public TField {
 public:
  explicit TBCDField(core::TComponent* owner);

  static const core::PropertyTable& Properties();  // adds Precision
  const core::PropertyTable& properties() const override { return Properties(); }

  int Precision() const { return precision_; }
  void SetPrecision(int precision) { precision_ = precision; }
  TAlignment Alignment() const override { return TAlignment::taRightJustify; }
  // Digits, signs and the locale's decimal separator.
  bool IsValidChar(QChar character) const override;

 protected:
  int defaultDisplayWidth() const override;
  QString displayTextOf(const QVariant& value) const override;
  QVariant valueFromText(const QString& text) const override;
  QVariant valueFromPublic(const QVariant& value) const override;
  QVariant publicValueOf(const QVariant& value) const override;
  QVariant valueFromCell(const db::CellValue& cell, db::ColumnType columnType) const override;
  QVariant columnValueOf(const QVariant& value, db::ColumnType columnType) const override;

 private:
  QVariant checkedValue(double value) const;

  int precision_ = 0;  // total digits; 0 when not declared
};

}  // namespace data
