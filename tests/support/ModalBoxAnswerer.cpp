/*
 * Polls from a timer for the active modal message box, which works because the box's own event
 * loop keeps timers running. A box first seen starts the reading clock; once that has run out, its
 * contents are recorded and the chosen input is sent.
 */
#include "ModalBoxAnswerer.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

namespace test_support {

ModalBoxAnswerer::ModalBoxAnswerer(Answer answer, int readingMilliseconds)
    : answer_(answer), readingMilliseconds_(readingMilliseconds) {
  poll_.setInterval(5);
  QObject::connect(&poll_, &QTimer::timeout, [this] { answerOpenBox(); });
  poll_.start();
}

ModalBoxAnswerer::~ModalBoxAnswerer() {
  poll_.stop();
}

void ModalBoxAnswerer::answerOpenBox() {
  auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
  // The box just answered may stay active for a few more ticks while it closes, so it is passed
  // over.
  if (!box || box == answeredBox_ || !box->isVisible()) return;
  if (box != readBox_) {
    readBox_ = box;
    reading_.start();
  }
  if (reading_.elapsed() < readingMilliseconds_) return;
  // Marked and recorded before the input, which may close the box.
  answeredBox_ = box;
  texts_.append(box->text());
  captions_.append(box->windowTitle());
  lastIcon_ = box->icon();
  lastButtons_ = box->standardButtons();
  lastDefaultButton_ =
      box->defaultButton() ? box->standardButton(box->defaultButton()) : QMessageBox::NoButton;
  switch (answer_) {
    case Answer::ClickOk:
      QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
      break;
    case Answer::ClickCancel:
      QTest::mouseClick(box->button(QMessageBox::Cancel), Qt::LeftButton);
      break;
    case Answer::PressEscape:
      QTest::keyClick(box, Qt::Key_Escape);
      break;
    case Answer::PressEnter:
      QTest::keyClick(box, Qt::Key_Return);
      break;
    case Answer::CloseBox:
      box->close();
      break;
  }
}

}  // namespace test_support
