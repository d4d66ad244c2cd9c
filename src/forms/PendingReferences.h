#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "core/Component.h"

namespace forms {

// References into other windows ("Form1.ADOConnection1") that could not be resolved when their
// window was read, because the window they name did not exist yet. They are tried again whenever
// another window finishes loading. A reference is forgotten when the component that holds it is
// destroyed.
class PendingReferences : private core::TComponent {
 public:
  // Finds a window by name, letter case ignored; nullptr when there is none.
  using WindowFinder = std::function<core::TComponent*(const QString& windowName)>;
  using Setter = std::function<void(core::TComponent& holder, core::TComponent* target)>;

  struct Reference {
    core::TComponent* holder;  // the component whose setting names the target
    Setter set;
    QString windowName;
    QString componentName;
    QString definitionName;  // where the setting is written, for error messages
    int line;
  };

  static PendingReferences& Instance();

  void Add(Reference reference);
  // Sets every reference whose window now exists. A window that exists but holds no component of
  // that name is an error in the definition (EReadError); the reference is dropped.
  void ResolveAll(const WindowFinder& findWindow);
  int Count() const { return static_cast<int>(references_.size()); }

 private:
  PendingReferences() : core::TComponent(nullptr) {}
  void Notification(core::TComponent* gone) override;
  static void resolve(const Reference& reference, core::TComponent& window);

  std::vector<Reference> references_;  // in the order they were read
};

}  // namespace forms
