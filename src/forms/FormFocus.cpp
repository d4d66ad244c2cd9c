// The focus: Tab and Shift+Tab along the tab order, and the first tab stop at the first showing.
#include <algorithm>
#include <limits>

#include "Control.h"
#include "Form.h"

namespace forms {

// The tab stops in the order of their TabOrder, and those without one in the order of the
// definition, after them. The window moves the focus along this order itself, because the
// toolkit's own chain follows the order of creation.
std::vector<TControl*> TForm::tabStops() const {
  std::vector<TControl*> stops;
  for (int index = 0; index < ComponentCount(); ++index) {
    auto* control = dynamic_cast<TControl*>(Components(index));
    if (control && control->TabStop()) stops.push_back(control);
  }
  std::stable_sort(stops.begin(), stops.end(), [](TControl* first, TControl* second) {
    const auto rank = [](TControl* control) {
      return control->TabOrder() < 0 ? std::numeric_limits<int>::max() : control->TabOrder();
    };
    return rank(first) < rank(second);
  });
  return stops;
}

bool TForm::focusNextPrevChild(bool next) {
  std::vector<TControl*> stops;
  for (TControl* control : tabStops()) {
    if (control->isVisibleTo(this) && control->isEnabled()) stops.push_back(control);
  }
  if (stops.empty()) return QWidget::focusNextPrevChild(next);
  const QWidget* focused = focusWidget();
  const auto current = std::find_if(stops.begin(), stops.end(), [focused](TControl* control) {
    return focused && (control == focused || control->isAncestorOf(focused));
  });
  const int count = static_cast<int>(stops.size());
  int target = next ? 0 : count - 1;
  if (current != stops.end()) {
    target = (static_cast<int>(current - stops.begin()) + (next ? 1 : -1) + count) % count;
  }
  stops[target]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
  return true;
}

// With no control named to take it, the focus goes to the first tab stop.
void TForm::focusFirstTabStop() {
  if (focusWidget()) return;
  for (TControl* control : tabStops()) {
    if (control->isVisibleTo(this) && control->isEnabled()) {
      control->setFocus(Qt::ActiveWindowFocusReason);
      return;
    }
  }
}

}  // namespace forms
