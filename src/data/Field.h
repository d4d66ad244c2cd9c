#pragma once

#include <QString>
#include <QVariant>

#include "FieldTypes.h"
#include "core/Component.h"
#include "db/api/CellValue.h"
#include "db/api/ColumnDescription.h"

namespace data {

class TDataSet;

// One column of a data set as the program sees it: a persistent field declared in a window
// definition and bound to a result column by name when the data set opens. Values are those of
// the data set's current record, or of the pending record while it is edited or inserted.
//
// A value is held in the field's own representation ("stored value"): qint64 for integer kinds,
// qint64 ten-thousandths for BCD, double for Float, double days for DateTime, QString for text; a
// null QVariant for null.
class TField : public core::TComponent {
 public:
  explicit TField(core::TComponent* owner);
  ~TField() override;

  static const core::PropertyTable& Properties();  // FieldName, ReadOnly, Size, Visible, ...
  const core::PropertyTable& properties() const override { return Properties(); }
  // A field written inside its data set in a definition belongs to that data set.
  void SetParentComponent(core::TComponent* parent) override;

  TDataSet* DataSet() const { return dataSet_; }
  void SetDataSet(TDataSet* dataSet);

  const QString& FieldName() const { return fieldName_; }
  void SetFieldName(const QString& name) { fieldName_ = name; }
  TFieldType DataType() const { return dataType_; }
  int Size() const { return size_; }
  void SetSize(int size) { size_ = size; }
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }
  bool Visible() const { return visible_; }
  void SetVisible(bool visible) { visible_ = visible; }
  bool Required() const { return required_; }
  void SetRequired(bool required) { required_ = required; }
  // 1-based position of the bound column in the result; 0 while unbound.
  int FieldNo() const { return columnIndex_ + 1; }

  // The column title: the display label when set, otherwise the field name.
  QString DisplayLabel() const;
  void SetDisplayLabel(const QString& label) { displayLabel_ = label; }
  QString DisplayName() const { return DisplayLabel(); }
  // In characters: the default of the field's kind unless set.
  int DisplayWidth() const;
  void SetDisplayWidth(int width) { displayWidth_ = width; }
  // Numeric fields are right-aligned, the others left-aligned.
  virtual TAlignment Alignment() const { return TAlignment::taLeftJustify; }

  // Bound to a column, not ReadOnly, and the data set can be modified.
  bool CanModify() const;
  bool IsNull() const;
  // Changed since the current Edit or Insert.
  bool Modified() const;

  // The text shown for the current record; empty for null.
  QString DisplayText() const;
  // The text shown for the record at a display row (the data set's DisplayRowCount()), for
  // controls that draw more than the current record.
  QString DisplayTextAt(int displayRow) const;
  // The text to edit for the current record.
  QString Text() const;
  // Assigns edit text: empty text makes the value null; other text is converted, and refused with
  // the field's message. Only in edit or insert state.
  void SetText(const QString& text);

  // 0 for null and when there is no current record; a value beyond int's range (or the field's
  // own limits) fails with the range message.
  int AsInteger() const;
  void SetAsInteger(int value);
  double AsFloat() const;
  void SetAsFloat(double value);
  QString AsString() const;
  void SetAsString(const QString& value);
  // A null QVariant for null; otherwise int (integer kinds), double (BCD, Float), QDateTime
  // (DateTime) or QString (text).
  QVariant Value() const;
  void SetValue(const QVariant& value);
  void Clear();  // makes the value null

  // A typed character the field accepts in an edit box.
  virtual bool IsValidChar(QChar character) const;

 protected:
  friend class TDataSet;

  // For the typed subclasses.
  void setDataType(TFieldType type) { dataType_ = type; }
  // The type of the bound column; Unknown while unbound.
  db::ColumnType boundColumnType() const { return columnType_; }
  virtual int defaultDisplayWidth() const { return 10; }
  // The display text of a stored value (never null).
  virtual QString displayTextOf(const QVariant& value) const;
  virtual QString editTextOf(const QVariant& value) const { return displayTextOf(value); }
  // Converts edit text (not empty) to a stored value; throws the field's message.
  virtual QVariant valueFromText(const QString& text) const;
  // Converts a value given through SetValue (not null) to a stored value; throws the field's
  // message.
  virtual QVariant valueFromPublic(const QVariant& value) const;
  // The stored value as Value() hands it out (never null).
  virtual QVariant publicValueOf(const QVariant& value) const { return value; }
  // A fetched cell (never null) of a column of `columnType`, converted to the field's type.
  virtual QVariant valueFromCell(const db::CellValue& cell, db::ColumnType columnType) const;
  // A stored value (never null) in the representation a column of `columnType` takes.
  virtual QVariant columnValueOf(const QVariant& value, db::ColumnType columnType) const;

  void Notification(core::TComponent* gone) override;

 private:
  QVariant storedValue() const;
  void store(const QVariant& value);

  TDataSet* dataSet_ = nullptr;
  QString fieldName_;
  QString displayLabel_;
  TFieldType dataType_ = TFieldType::ftUnknown;
  int size_ = 0;
  int displayWidth_ = 0;  // 0: the kind's default
  bool readOnly_ = false;
  bool visible_ = true;
  bool required_ = false;
  int columnIndex_ = -1;  // position of the bound column in the result; -1 while unbound
  db::ColumnType columnType_ = db::ColumnType::Unknown;  // of the bound column
};

}  // namespace data
