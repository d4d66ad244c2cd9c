#pragma once

#include <QString>
#include <functional>

namespace core {

class TComponent;

// Builds a component of one class with the given owner.
using ComponentFactory = std::function<TComponent*(TComponent* owner)>;

// The component classes a window definition may name, by class name (letter case ignored). Each
// layer registers its own classes; registering a name again replaces the earlier factory.
void RegisterClass(const QString& className, ComponentFactory factory);
// nullptr when no class of that name is registered.
const ComponentFactory* FindClass(const QString& className);

template <typename Component>
void RegisterClass(const QString& className) {
  RegisterClass(className, [](TComponent* owner) -> TComponent* { return new Component(owner); });
}

}  // namespace core
