#include "MessageBox.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>

#include "ErrorLog.h"
#include "SessionEnd.h"

namespace forms {

namespace {

// Centres itself on the screen once its size is known, which is only while it is being shown.
class CenteredMessageBox : public QMessageBox {
 public:
  using QMessageBox::QMessageBox;

 protected:
  void showEvent(QShowEvent* event) override {
    QMessageBox::showEvent(event);
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect available = screen->availableGeometry();
    // An available width of 1920 and a box 400 wide give an offset of 760. A box larger than the
    // area starts at its top-left corner, as the offset never drops below 0.
    move(available.x() + std::max(0, (available.width() - width()) / 2),
         available.y() + std::max(0, (available.height() - height()) / 2));
  }
};

QMessageBox::Icon toQtIcon(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::None:
      return QMessageBox::NoIcon;
    case MessageIcon::Stop:
      return QMessageBox::Critical;
    case MessageIcon::Question:
      return QMessageBox::Question;
    case MessageIcon::Warning:
      return QMessageBox::Warning;
    case MessageIcon::Information:
      return QMessageBox::Information;
  }
  // Reached only by a value outside the enumerators.
  return QMessageBox::NoIcon;
}

}  // namespace

MessageResult ShowMessageBox(const QString& text, const QString& caption, MessageIcon icon,
                             MessageButtons buttons) {
  const QString shown = MessageBoxText(text);
  // What the box leaves out is written where the box says it is.
  if (icon == MessageIcon::Stop || text.size() > kLongestMessageBoxText) LogError(text);
  // The program agreed to end: it asks nothing more, and shows nothing the user could answer.
  if (SessionEnding()) {
    return buttons == MessageButtons::OkCancel ? MessageResult::Cancel : MessageResult::Ok;
  }
  CenteredMessageBox box(toQtIcon(icon), caption, shown);
  box.setTextFormat(Qt::PlainText);
  box.setWindowModality(Qt::ApplicationModal);
  QPushButton* ok = box.addButton(QMessageBox::Ok);
  QPushButton* cancel =
      buttons == MessageButtons::OkCancel ? box.addButton(QMessageBox::Cancel) : nullptr;
  box.setDefaultButton(ok);
  box.setEscapeButton(cancel ? cancel : ok);
  box.exec();
  // Closed without an answer (the application ending meanwhile) counts as the escape button.
  return cancel && box.clickedButton() != ok ? MessageResult::Cancel : MessageResult::Ok;
}

}  // namespace forms
