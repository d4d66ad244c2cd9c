#pragma once

#include "Field.h"

namespace data {

// A 32-bit signed integer field, and the base of the other integer kinds, which differ only in
// their type and limits.
//
// A stored number beyond the limits (a wider column, or a value another program wrote) is held
// and shown as it is, never clamped or wrapped: reading it as the field's type (Value, AsInteger)
// fails with the range message instead of yielding another number.
class TIntegerField : public TField {
 public:
  explicit TIntegerField(core::TComponent* owner);

  TAlignment Alignment() const override { return TAlignment::taRightJustify; }
  // Digits and signs.
  bool IsValidChar(QChar character) const override;
  qint64 MinValue() const { return minimum_; }
  qint64 MaxValue() const { return maximum_; }

 protected:
  TIntegerField(core::TComponent* owner, TFieldType type, qint64 minimum, qint64 maximum);

  QString displayTextOf(const QVariant& value) const override;
  QVariant valueFromText(const QString& text) const override;
  QVariant valueFromPublic(const QVariant& value) const override;
  QVariant publicValueOf(const QVariant& value) const override;
  QVariant valueFromCell(const db::CellValue& cell, db::ColumnType columnType) const override;
  QVariant columnValueOf(const QVariant& value, db::ColumnType columnType) const override;

 private:
  // Refuse a value beyond the limits with the range message.
  QVariant checkedValue(double value) const;
  qint64 checkedValue(qint64 value) const;
  bool withinLimits(double value) const;
  [[noreturn]] void refuse(double value) const;  // with the range message
  // A fetched number as the field holds it: qint64 when whole, otherwise the double.
  static QVariant storedNumber(double number);

  qint64 minimum_;
  qint64 maximum_;
};

// A 16-bit signed integer.
class TSmallintField : public TIntegerField {
 public:
  explicit TSmallintField(core::TComponent* owner);
};

// A 16-bit unsigned integer.
class TWordField : public TIntegerField {
 public:
  explicit TWordField(core::TComponent* owner);
};

// A 32-bit signed integer that the database numbers itself.
class TAutoIncField : public TIntegerField {
 public:
  explicit TAutoIncField(core::TComponent* owner);
};

}  // namespace data
