#pragma once

#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QTimer>
#include <vector>

// Answers every message box that opens while it exists, as a user would: records its caption,
// text and icon, then presses Return, which chooses the default button.
class MessageBoxAnswerer : public QObject {
 public:
  struct Box {
    QString caption;
    QString text;
    QMessageBox::Icon icon;
  };

  MessageBoxAnswerer();

  std::vector<Box> Boxes;

 private:
  void answerOpenBox();

  QTimer poll_;
};
