#pragma once

#include "Field.h"

namespace data {

// A date and time without time zone, stored as days since 30 December 1899; shown in the locale's
// short date format, followed by the long time format when the time of day is not midnight.
class TDateTimeField : public TField {
 public:
  explicit TDateTimeField(core::TComponent* owner);

 protected:
  int defaultDisplayWidth() const override { return 18; }
  QString displayTextOf(const QVariant& value) const override;
  QVariant valueFromText(const QString& text) const override;
  QVariant valueFromPublic(const QVariant& value) const override;
  QVariant publicValueOf(const QVariant& value) const override;  // QDateTime
  QVariant valueFromCell(const db::CellValue& cell, db::ColumnType columnType) const override;
  QVariant columnValueOf(const QVariant& value, db::ColumnType columnType) const override;
};

}  // namespace data
