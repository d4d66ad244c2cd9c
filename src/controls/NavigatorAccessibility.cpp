/*
 * Answers assistive technology's questions about navigator bars and their buttons. Once installed,
 * the factory wraps each such widget in an interface that starts from the toolkit's own answers
 * and adjusts the name, state or actions. Both classes pass their state through one helper, and a
 * button's action list and press handling consult that state, so they agree on when pressing is
 * possible.
 */
#include "NavigatorAccessibility.h"

#include <QAbstractButton>
#include <QAccessibleWidget>

#include "DBNavigator.h"
#include "DBNavigatorButton.h"
#include "forms/ModalState.h"

namespace controls {

namespace {

// Only ever adds the disabled flag, so a widget the toolkit already reports as disabled stays so
// without a modal window.
QAccessible::State withModalBlocking(QAccessible::State state, const QWidget* widget) {
  if (forms::IsBlockedByModalWindow(widget)) state.disabled = true;
  return state;
}

class NavigatorAccessible : public QAccessibleWidget {
 public:
  explicit NavigatorAccessible(TDBNavigator* navigator)
      : QAccessibleWidget(navigator, QAccessible::ToolBar) {}

  // The name the program gives the bar; without one, its component name.
  QString text(QAccessible::Text kind) const override {
    const QString text = QAccessibleWidget::text(kind);
    if (kind == QAccessible::Name && text.isEmpty()) {
      return static_cast<TDBNavigator*>(widget())->Name();
    }
    return text;
  }
  QAccessible::State state() const override {
    return withModalBlocking(QAccessibleWidget::state(), widget());
  }
};

class NavigatorButtonAccessible : public QAccessibleWidget {
 public:
  explicit NavigatorButtonAccessible(NavigatorButton* button)
      : QAccessibleWidget(button, QAccessible::Button) {}

  QAccessible::State state() const override {
    QAccessible::State state = withModalBlocking(QAccessibleWidget::state(), widget());
    state.pressed = button()->isDown();
    return state;
  }
  QStringList actionNames() const override {
    QStringList names;
    // The class's own state() is asked, so a modal window withdraws the press action too; the base
    // class's actions stay listed.
    if (!state().disabled) names << pressAction();
    return names + QAccessibleWidget::actionNames();
  }
  void doAction(const QString& name) override {
    if (name != pressAction()) {
      QAccessibleWidget::doAction(name);
      return;
    }
    // As a click does, and only where a click would reach the button.
    if (!state().disabled) button()->animateClick();
  }

 private:
  QAbstractButton* button() const { return static_cast<QAbstractButton*>(widget()); }
};

// Goes by the object's dynamic type, not by `className`; nullptr leaves other objects to the
// remaining factories.
QAccessibleInterface* navigatorInterfaceFactory(const QString& className, QObject* object) {
  if (auto* navigator = dynamic_cast<TDBNavigator*>(object)) {
    return new NavigatorAccessible(navigator);
  }
  if (auto* button = dynamic_cast<NavigatorButton*>(object)) {
    return new NavigatorButtonAccessible(button);
  }
  return nullptr;
}

}  // namespace

void InstallNavigatorAccessibility() {
  // The static's initializer runs on the first call only, which keeps the factory from being
  // registered twice.
  static const bool installed = [] {
    QAccessible::installFactory(navigatorInterfaceFactory);
    return true;
  }();
  Q_UNUSED(installed);
}

}  // namespace controls
