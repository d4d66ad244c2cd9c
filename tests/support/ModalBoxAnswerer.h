#pragma once

#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTimer>

namespace test_support {

// Answers every modal message box that opens while it lives, the way a user would: a click on a
// button, a key, or the close box. It records each box's caption and text, so that a test can
// check what was asked or shown. Given a reading time, it answers a box only once the box has been
// open that long, as a person reading it would; timers keep running meanwhile.
class ModalBoxAnswerer {
 public:
  enum class Answer { ClickOk, ClickCancel, PressEscape, PressEnter, CloseBox };

  explicit ModalBoxAnswerer(Answer answer, int readingMilliseconds = 0);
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
  int readingMilliseconds_;            // how long a box stays open before it is answered
  QTimer poll_;                        // looks for a newly opened box from inside its modal loop
  QPointer<QMessageBox> answeredBox_;  // the box being closed, not to be answered twice
  QPointer<QMessageBox> readBox_;      // the box being read
  QElapsedTimer reading_;              // since the box being read was first seen
  QStringList texts_;
  QStringList captions_;
  QMessageBox::Icon lastIcon_ = QMessageBox::NoIcon;
  QMessageBox::StandardButtons lastButtons_;
  QMessageBox::StandardButton lastDefaultButton_ = QMessageBox::NoButton;
};

}  // namespace test_support
