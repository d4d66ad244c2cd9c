#include "ModalState.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QWidget>

#include "Form.h"

namespace forms {

namespace {

// A window as assistive technology sees it: its children and texts as the toolkit gives them,
// a dialog while it is shown modally, with the modal state added and the blocked state taken from
// the modal window shown.
class FormAccessible : public QAccessibleWidget {
 public:
  explicit FormAccessible(TForm* form) : QAccessibleWidget(form, QAccessible::Window) {}

  QAccessible::Role role() const override {
    return form()->IsModalShowing() ? QAccessible::Dialog : QAccessible::Window;
  }

  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    if (form()->IsModalShowing()) state.modal = true;
    if (IsBlockedByModalWindow(form())) state.disabled = true;
    return state;
  }

 private:
  const TForm* form() const { return static_cast<const TForm*>(widget()); }
};

QAccessibleInterface* formInterfaceFactory(const QString& className, QObject* object) {
  if (auto* form = dynamic_cast<TForm*>(object)) return new FormAccessible(form);
  // A null result leaves other objects to the toolkit's remaining factories.
  return nullptr;
}

void notifyDisabledChange(QObject* object) {
  QAccessible::State changed;
  changed.disabled = true;
  QAccessibleStateChangeEvent event(object, changed);
  QAccessible::updateAccessibility(&event);
}

}  // namespace

bool IsBlockedByModalWindow(const QWidget* widget) {
  const QWidget* modal = QApplication::activeModalWidget();
  if (!modal || !widget) return false;
  // Climbs from the widget's window through its owners. A message box owned by the modal window
  // reaches it on the second step and stays free; a chain that ends without meeting it is blocked.
  for (const QWidget* window = widget->window(); window;
       window = window->parentWidget() ? window->parentWidget()->window() : nullptr) {
    if (window == modal) return false;
  }
  return true;
}

void NotifyBlockedStateChanged(QWidget* window) {
  if (!QAccessible::isActive()) return;
  notifyDisabledChange(window);
  for (QWidget* widget : window->findChildren<QWidget*>()) notifyDisabledChange(widget);
}

void InstallFormAccessibility() {
  // The static's initializer runs once, however often the function is called.
  static const bool installed = [] {
    QAccessible::installFactory(formInterfaceFactory);
    return true;
  }();
  Q_UNUSED(installed);
}

}  // namespace forms
