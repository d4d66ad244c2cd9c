#pragma once

#include <QWidget>

namespace forms {

// The part of a window inside its frame, where the controls sit. It asks for at least the extent
// of its unaligned controls (their right and bottom edges), so that the scroll area around it
// shows scroll bars when the window is smaller than that; aligned controls follow its size and do
// not count.
class ClientArea : public QWidget {
 public:
  explicit ClientArea(QWidget* parent);

  // The right and bottom edges of the visible, unaligned controls.
  QSize ControlsExtent() const;

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void updateExtent();
};

}  // namespace forms
