#pragma once

#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTimer>

namespace test_support {

// Answers every modal message box that opens while it lives, the way a user would: a click on a
// button, a key, or the close box. It records each box's caption and text, so that a test can
// check what was asked or shown.
class ModalBoxAnswerer {
 public:
  enum class Answer { ClickOk, ClickCancel, PressEscape, PressEnter, CloseBox };

  explicit ModalBoxAnswerer(Answer answer);
  ~ModalBoxAnswerer();
  ModalBoxAnswerer(const ModalBoxAnswerer&) = delete;
  ModalBoxAnswerer& operator=(const ModalBoxAnswerer&) = delete;

  int Count() const { return static_cast<int>(texts_.size()); }
  const QStringList& Texts() const { return texts_; }
  const QStringList& Captions() const { return captions_; }
  // The icon and the buttons of the last box answered.
  QMessageBox::Icon LastIcon() const { return lastIcon_; }
  QMessageBox::StandardButtons LastButtons() const { return lastButtons_; }
  QMessageBox::StandardButton LastDefaultButton() const { return lastDefaultButton_; }

 private:
  void answerOpenBox();

  Answer answer_;
  QTimer poll_;                        // looks for a newly opened box from inside its modal loop
  QPointer<QMessageBox> answeredBox_;  // the box being closed, not to be answered twice
  QStringList texts_;
  QStringList captions_;
  QMessageBox::Icon lastIcon_ = QMessageBox::NoIcon;
  QMessageBox::StandardButtons lastButtons_;
  QMessageBox::StandardButton lastDefaultButton_ = QMessageBox::NoButton;
};

}  // namespace test_support
