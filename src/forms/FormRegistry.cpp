// The windows alive, found by name: a definition's reference into another window names one.
#include "Form.h"

namespace forms {

std::vector<TForm*>& TForm::liveWindows() {
  static std::vector<TForm*> windows;
  return windows;
}

const std::vector<TForm*>& TForm::Windows() {
  return liveWindows();
}

TForm* TForm::FindWindow(const QString& name) {
  for (TForm* window : liveWindows()) {
    if (window->Name().compare(name, Qt::CaseInsensitive) == 0) return window;
  }
  return nullptr;
}

}  // namespace forms
