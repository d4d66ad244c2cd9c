/*
 * Implements ownership and mutual destruction notices between components. An owner lists its
 * components in order of creation and deletes them from the back, while each one takes itself out
 * of that list as it is destroyed. Notice links are stored on both sides, so whichever component
 * goes first can tell the other.
 */
#include "Component.h"

#include <algorithm>

namespace core {

TComponent::TComponent(TComponent* owner) : owner_(owner) {
  if (owner_) owner_->insertComponent(this);
}

TComponent::~TComponent() {
  // Tell everyone who holds a pointer to this one, then forget them.
  std::vector<TComponent*> listeners = std::move(freeNotifies_);
  for (TComponent* listener : listeners) {
    // The link is cut first, so the listener no longer refers back to this component when its
    // handler runs. Derived destructors have already finished, so a handler should do no more than
    // compare the pointer.
    listener->removeFreeNotification(this);
    listener->Notification(this);
  }
  DestroyComponents();
  if (owner_) {
    owner_->removeComponent(this);
    owner_->Notification(this);
  }
}

TComponent* TComponent::FindComponent(const QString& name) const {
  for (TComponent* component : components_) {
    if (component->Name().compare(name, Qt::CaseInsensitive) == 0) return component;
  }
  return nullptr;
}

const PropertyTable& TComponent::Properties() {
  static const PropertyTable table = [] {
    PropertyTable properties;
    properties.value<TComponent>(
        "Name", [](TComponent& component, const PropertyValue& value) {
          component.SetName(value.toIdentifier());
        });
    return properties;
  }();
  return table;
}

void TComponent::FreeNotification(TComponent* other) {
  if (!other || other == this) return;
  // Both lists are changed together, so searching one is enough to rule out a duplicate link.
  if (std::find(freeNotifies_.begin(), freeNotifies_.end(), other) == freeNotifies_.end()) {
    freeNotifies_.push_back(other);
    other->freeNotifies_.push_back(this);
  }
}

void TComponent::DestroyComponents() {
  // The last entry is read afresh each time, because one destructor may remove further components
  // from the list.
  while (!components_.empty()) {
    delete components_.back();  // its destructor removes it from components_
  }
}

void TComponent::removeComponent(TComponent* component) {
  components_.erase(std::remove(components_.begin(), components_.end(), component),
                    components_.end());
}

void TComponent::removeFreeNotification(TComponent* other) {
  freeNotifies_.erase(std::remove(freeNotifies_.begin(), freeNotifies_.end(), other),
                      freeNotifies_.end());
}

}  // namespace core
