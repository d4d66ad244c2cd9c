#include "DBEdit.h"

#include <QApplication>
#include <QKeyEvent>
#include <algorithm>

#include "data/DataSet.h"
#include "data/DataSource.h"
#include "data/Field.h"
#include "forms/ExceptionGuard.h"

namespace controls {

class TDBEdit::DataLink : public data::TDataLink {
 public:
  explicit DataLink(TDBEdit& edit) : edit_(edit) {}

 protected:
  void ActiveChanged() override { rebind(); }
  void LayoutChanged() override { rebind(); }
  void DataSetChanged() override {
    edit_.updateReadOnly();
    edit_.showFieldText();
  }
  void DataSetScrolled(int) override { edit_.showFieldText(); }
  void RecordChanged(data::TField* field) override {
    if (!field || field == edit_.field_) edit_.showFieldText();
  }
  void EditingChanged() override { edit_.updateReadOnly(); }
  void UpdateData() override { edit_.writeText(); }

 private:
  void rebind() {
    edit_.bindField();
    edit_.updateReadOnly();
    edit_.showFieldText();
  }

  TDBEdit& edit_;
};

TDBEdit::TDBEdit(core::TComponent* owner)
    : forms::TControl(owner),
      dataLink_(std::make_unique<DataLink>(*this)),
      textBox_(new DBEditTextBox(*this, this)) {
  setDefaultTabStop(true);
  setFocusProxy(textBox_);
  textBox_->setReadOnly(true);
  QObject::connect(textBox_, &QLineEdit::textEdited, textBox_, [this] { modified_ = true; });
  updateTabStop();
  updateAlignment();
}

// A box destroyed while it has the focus loses it on the way out; that is no leaving of the box
// by the user, so nothing is written or reported.
TDBEdit::~TDBEdit() {
  textBox_->DetachOwner();
}

const core::PropertyTable& TDBEdit::Properties() {
  using core::PropertyValue;
  static const core::PropertyTable table = [] {
    core::PropertyTable properties(&forms::TControl::Properties());
    properties
        .reference<TDBEdit, data::TDataSource>(
            "DataSource",
            [](TDBEdit& edit, data::TDataSource* source) { edit.SetDataSource(source); })
        .value<TDBEdit>("DataField", [](TDBEdit& edit, const PropertyValue& value) {
          edit.SetDataField(value.toString());
        });
    return properties;
  }();
  return table;
}

data::TDataSource* TDBEdit::DataSource() const {
  return dataLink_->DataSource();
}

void TDBEdit::SetDataSource(data::TDataSource* dataSource) {
  dataLink_->SetDataSource(dataSource);
  if (dataSource) FreeNotification(dataSource);
  bindField();
  updateReadOnly();
  showFieldText();
}

void TDBEdit::SetDataField(const QString& fieldName) {
  dataField_ = fieldName;
  bindField();
  updateReadOnly();
  showFieldText();
}

QLineEdit* TDBEdit::TextBox() const {
  return textBox_;
}

QString TDBEdit::Text() const {
  return textBox_->text();
}

void TDBEdit::Loaded() {
  forms::TControl::Loaded();
  updateTabStop();
}

void TDBEdit::resizeEvent(QResizeEvent* event) {
  forms::TControl::resizeEvent(event);
  textBox_->setGeometry(rect());
}

void TDBEdit::Notification(core::TComponent* gone) {
  forms::TControl::Notification(gone);
  if (gone == static_cast<core::TComponent*>(field_)) field_ = nullptr;
  if (gone == static_cast<core::TComponent*>(dataLink_->DataSource())) SetDataSource(nullptr);
}

bool TDBEdit::TextBoxKeyPressed(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    // Esc belongs to the box: it restores the value and never reaches the window.
    showFieldText();
    textBox_->selectAll();
    event->accept();
    return true;
  }
  const QString typed = event->text();
  const bool withCommandModifier =
      event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
  if (!withCommandModifier && refusesWithBeep(typed)) {
    event->accept();
    return true;
  }
  return false;
}

bool TDBEdit::TextBoxCommitRefused(const QString& text) {
  return refusesWithBeep(text);
}

bool TDBEdit::refusesWithBeep(const QString& text) const {
  if (!field_) return false;
  const bool refused = std::any_of(text.begin(), text.end(), [this](QChar character) {
    return character.isPrint() && !field_->IsValidChar(character);
  });
  if (refused) QApplication::beep();
  return refused;
}

void TDBEdit::TextBoxFocusEntering(Qt::FocusReason) {
  // Text whose writing failed stays as typed, so that the user can correct it.
  if (modified_) {
    updateAlignment();
  } else {
    showFieldText();
  }
}

void TDBEdit::TextBoxFocusLeft(Qt::FocusReason reason) {
  // Another window or a context menu taking over is no leaving of the box.
  if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return;
  try {
    writeText();
  } catch (...) {
    textBox_->selectAll();
    textBox_->setFocus();
    forms::HandleEventException();
    return;
  }
  showFieldText();
}

void TDBEdit::bindField() {
  data::TField* field = nullptr;
  data::TDataSet* dataSet = dataLink_->DataSet();
  if (dataSet && dataLink_->Active() && !dataField_.isEmpty())
    field = dataSet->FindField(dataField_);
  field_ = field;
  if (field_) FreeNotification(field_);
}

void TDBEdit::showFieldText() {
  QString text;
  if (field_) {
    text = textBox_->hasFocus() && field_->CanModify() ? field_->Text() : field_->DisplayText();
  }
  textBox_->setText(text);
  modified_ = false;
  updateAlignment();
}

void TDBEdit::updateAlignment() {
  Qt::Alignment horizontal = Qt::AlignLeft;
  // The box with the focus shows its text from the left, for editing.
  if (field_ && !textBox_->hasFocus()) {
    switch (field_->Alignment()) {
      case data::TAlignment::taLeftJustify:
        break;
      case data::TAlignment::taRightJustify:
        horizontal = Qt::AlignRight;
        break;
      case data::TAlignment::taCenter:
        horizontal = Qt::AlignHCenter;
        break;
    }
  }
  textBox_->setAlignment(horizontal | Qt::AlignVCenter);
}

void TDBEdit::updateReadOnly() {
  textBox_->setReadOnly(!(dataLink_->Editing() && field_ && field_->CanModify()));
}

// The box, not this control, is what the focus lands on, so it carries the tab stop; without it
// the box still takes the focus from a click.
void TDBEdit::updateTabStop() {
  textBox_->setFocusPolicy(TabStop() ? Qt::StrongFocus : Qt::ClickFocus);
}

void TDBEdit::writeText() {
  if (!modified_ || !field_) return;
  field_->SetText(textBox_->text());
  modified_ = false;
}

}  // namespace controls
