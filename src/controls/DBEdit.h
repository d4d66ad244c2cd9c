#pragma once

#include <QString>
#include <memory>

#include "DBEditTextBox.h"
#include "forms/Control.h"

class QLineEdit;

namespace data {
class TDataSource;
class TField;
}  // namespace data

namespace controls {

// A text box bound to one field (DataField) of a data source's data set. It shows the field's text
// for the current record, aligned as the field's values are while it does not have the focus. It
// is read-only unless the data set is being edited and the field can be modified, so typing never
// starts editing by itself. Characters the field does not accept, typed or committed by an input
// method, are dropped with a beep; Esc puts
// the field's text back. Text typed into the box reaches the field when the focus leaves it, or
// when the data set asks for it before posting.
//
// Settings: DataSource, DataField, and those of every control (a tab stop by default).
class TDBEdit : public forms::TControl, private DBEditTextBox::Owner {
 public:
  explicit TDBEdit(core::TComponent* owner);
  ~TDBEdit() override;

  static const core::PropertyTable& Properties();
  const core::PropertyTable& properties() const override { return Properties(); }

  data::TDataSource* DataSource() const;
  void SetDataSource(data::TDataSource* dataSource);
  const QString& DataField() const { return dataField_; }
  void SetDataField(const QString& fieldName);
  // The bound field while the data set is open; nullptr otherwise.
  data::TField* Field() const { return field_; }

  // The box that holds the text and takes the focus.
  QLineEdit* TextBox() const;
  QString Text() const;

  void Loaded() override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void Notification(core::TComponent* gone) override;

 private:
  class DataLink;

  bool TextBoxKeyPressed(QKeyEvent* event) override;
  bool TextBoxCommitRefused(const QString& text) override;
  // Some printable character of `text` is one the field does not accept; beeps when so.
  bool refusesWithBeep(const QString& text) const;
  void TextBoxFocusEntering(Qt::FocusReason reason) override;
  void TextBoxFocusLeft(Qt::FocusReason reason) override;

  void bindField();
  // Replaces the box's text with the field's and forgets what was typed.
  void showFieldText();
  void updateAlignment();
  void updateReadOnly();
  void updateTabStop();
  // Hands typed text to the field; throws the field's message when it refuses the text.
  void writeText();

  std::unique_ptr<DataLink> dataLink_;
  DBEditTextBox* textBox_;  // child filling the control
  QString dataField_;
  data::TField* field_ = nullptr;  // the field named by dataField_ while the data set is open
  bool modified_ = false;          // text typed since the box last showed or wrote the field
};

}  // namespace controls
