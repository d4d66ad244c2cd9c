#pragma once

#include <QString>
#include <QVariant>

#include "FieldTypes.h"
#include "core/Component.h"

namespace data {

class TDataSet;

// One column of a data set as the program sees it: a persistent field declared in a window
// definition and bound to a result column by name when the data set opens. Values are those of
// the data set's current record, or of the pending record while it is edited or inserted.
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

  // 0 for null and when there is no current record.
  int AsInteger() const;
  void SetAsInteger(int value);
  double AsFloat() const;
  QString AsString() const;
  void SetAsString(const QString& value);
  QVariant Value() const;  // a null QVariant for null
  void SetValue(const QVariant& value);
  void Clear();            // makes the value null

  // A typed character the field accepts in an edit box.
  virtual bool IsValidChar(QChar character) const;

 protected:
  // For the typed subclasses.
  void setDataType(TFieldType type) { dataType_ = type; }
  virtual int defaultDisplayWidth() const { return 10; }
  // The display text of a stored value (the column's representation, db::CellValue).
  virtual QString displayTextOf(const QVariant& value) const;
  virtual QString editTextOf(const QVariant& value) const { return displayTextOf(value); }
  // Converts edit text to a value of the field's type; throws the field's message.
  virtual QVariant valueFromText(const QString& text) const;
  void Notification(core::TComponent* gone) override;

 private:
  TDataSet* dataSet_ = nullptr;
  QString fieldName_;
  QString displayLabel_;
  TFieldType dataType_ = TFieldType::ftUnknown;
  int size_ = 0;
  int displayWidth_ = 0;  // 0: the kind's default
  bool readOnly_ = false;
  bool visible_ = true;
  bool required_ = false;
};

}  // namespace data
