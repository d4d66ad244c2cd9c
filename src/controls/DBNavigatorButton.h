#pragma once

#include <QAbstractButton>
#include <QTimer>
#include <functional>

#include "DBNavigatorButtons.h"

namespace controls {

// One button of a navigator bar. It acts when the left mouse button, pressed on it while enabled,
// is released over it. A repeating button also acts while held: after a first delay and then at
// each interval, for as long as it stays pressed with the pointer over it. It never takes the
// focus and shows no tooltip; screen readers see a push button named after its action.
class NavigatorButton : public QAbstractButton {
 public:
  // Runs the button's action; false when the action failed (the failure is already reported).
  using Action = std::function<bool()>;

  static constexpr int kRepeatDelayMilliseconds = 400;
  static constexpr int kRepeatIntervalMilliseconds = 100;

  NavigatorButton(TNavigateBtn kind, QWidget* parent);

  TNavigateBtn Kind() const { return kind_; }
  void SetAction(Action action) { action_ = std::move(action); }
  void SetRepeats(bool repeats) { repeats_ = repeats; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void act();
  void repeat();
  // A failed action ends the press: no more repeats, and its release does nothing.
  void abandonPress();

  TNavigateBtn kind_;
  Action action_;
  bool repeats_ = false;
  bool pressAbandoned_ = false;  // set from a failed action until the mouse button is released
  QTimer repeatTimer_;
};

}  // namespace controls
