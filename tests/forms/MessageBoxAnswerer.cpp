#include "MessageBoxAnswerer.h"

#include <QApplication>
#include <QTest>

MessageBoxAnswerer::MessageBoxAnswerer() {
  // Boxes run their own modal loop, which is where this timer fires.
  connect(&poll_, &QTimer::timeout, this, &MessageBoxAnswerer::answerOpenBox);
  poll_.start(5);
}

void MessageBoxAnswerer::answerOpenBox() {
  auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
  if (!box || !box->isVisible()) return;
  Boxes.push_back({box->windowTitle(), box->text(), box->icon()});
  QTest::keyClick(box, Qt::Key_Return);
}
