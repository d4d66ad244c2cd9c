/*
 * Keeps references to components of windows not yet loaded and sets them once their window is
 * found. Each pass takes the whole list and puts back what still has no window.
 */
#include "PendingReferences.h"

#include <algorithm>
#include <iterator>

#include "ReadError.h"

namespace forms {

PendingReferences& PendingReferences::Instance() {
  static PendingReferences instance;
  return instance;
}

void PendingReferences::Add(Reference reference) {
  // Asks the holder to announce its destruction, so that Notification can drop the entry before
  // its pointer dangles.
  FreeNotification(reference.holder);
  references_.push_back(std::move(reference));
}

void PendingReferences::ResolveAll(const WindowFinder& findWindow) {
  // The pass works on its own list, so a reference added by a setter meanwhile lands in
  // references_ without disturbing the loop.
  std::vector<Reference> toResolve = std::move(references_);
  references_.clear();
  for (size_t index = 0; index < toResolve.size(); ++index) {
    Reference& reference = toResolve[index];
    core::TComponent* window = findWindow(reference.windowName);
    if (!window) {
      references_.push_back(std::move(reference));
      continue;
    }
    try {
      resolve(reference, *window);
    } catch (...) {
      // The failing reference is dropped; those not yet tried stay pending.
      std::move(toResolve.begin() + index + 1, toResolve.end(), std::back_inserter(references_));
      throw;
    }
  }
}

void PendingReferences::resolve(const Reference& reference, core::TComponent& window) {
  core::TComponent* target = window.FindComponent(reference.componentName);
  if (!target) {
    throw DefinitionError(reference.definitionName, reference.line,
                          QStringLiteral("Unknown component %1.%2")
                              .arg(reference.windowName, reference.componentName));
  }
  try {
    reference.set(*reference.holder, target);
  } catch (const core::EConvertError& error) {
    // Rethrown as a read error, so that the message tells where the setting is written.
    throw DefinitionError(reference.definitionName, reference.line, error.Message());
  }
}

void PendingReferences::Notification(core::TComponent* gone) {
  // One holder may have several pending settings; all of them go.
  references_.erase(
      std::remove_if(references_.begin(), references_.end(),
                     [gone](const Reference& reference) { return reference.holder == gone; }),
      references_.end());
}

}  // namespace forms
