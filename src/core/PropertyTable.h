#pragma once

#include <QHash>
#include <QString>
#include <functional>

#include "Events.h"
#include "PropertyValue.h"

namespace core {

class TComponent;

// How a class takes one setting of a window definition.
struct PropertyDescriptor {
  enum class Kind {
    Value,      // a plain value: number, text, identifier, set, lines
    Reference,  // the name of another component, resolved by the definition reader
    Event,      // the name of a handler published by the window
  };
  Kind kind = Kind::Value;
  std::function<void(TComponent&, const PropertyValue&)> setValue;
  std::function<void(TComponent&, TComponent*)> setReference;
  // Throws EConvertError when the handler's signature is not the event's.
  std::function<void(TComponent&, const EventHandler&)> setEvent;
};

// The settings one component class accepts, chained to those of its base class. Names are
// compared without regard to case, as window definitions are.
class PropertyTable {
 public:
  explicit PropertyTable(const PropertyTable* base = nullptr) : base_(base) {}

  template <typename Component>
  PropertyTable& value(const QString& name,
                       std::function<void(Component&, const PropertyValue&)> set) {
    PropertyDescriptor descriptor;
    descriptor.kind = PropertyDescriptor::Kind::Value;
    descriptor.setValue = [set](TComponent& component, const PropertyValue& value) {
      set(dynamic_cast<Component&>(component), value);
    };
    add(name, std::move(descriptor));
    return *this;
  }

  // `Target` is the class the reference must name; another class is a wrong value.
  template <typename Component, typename Target>
  PropertyTable& reference(const QString& name, std::function<void(Component&, Target*)> set);

  template <typename Component, typename Handler>
  PropertyTable& event(const QString& name, std::function<void(Component&, Handler)> set);

  const PropertyDescriptor* find(const QString& name) const {
    auto found = descriptors_.constFind(name.toCaseFolded());
    if (found != descriptors_.constEnd()) return &found.value();
    return base_ ? base_->find(name) : nullptr;
  }

 private:
  void add(const QString& name, PropertyDescriptor descriptor) {
    descriptors_.insert(name.toCaseFolded(), std::move(descriptor));
  }

  const PropertyTable* base_;
  QHash<QString, PropertyDescriptor> descriptors_;  // keyed by the case-folded name
};

}  // namespace core

#include "Exception.h"

namespace core {

template <typename Component, typename Target>
PropertyTable& PropertyTable::reference(const QString& name,
                                        std::function<void(Component&, Target*)> set) {
  PropertyDescriptor descriptor;
  descriptor.kind = PropertyDescriptor::Kind::Reference;
  descriptor.setReference = [set](TComponent& component, TComponent* target) {
    auto* typed = dynamic_cast<Target*>(target);
    if (target && !typed) throw EConvertError(QStringLiteral("Invalid property value"));
    set(dynamic_cast<Component&>(component), typed);
  };
  add(name, std::move(descriptor));
  return *this;
}

template <typename Component, typename Handler>
PropertyTable& PropertyTable::event(const QString& name,
                                    std::function<void(Component&, Handler)> set) {
  PropertyDescriptor descriptor;
  descriptor.kind = PropertyDescriptor::Kind::Event;
  descriptor.setEvent = [set](TComponent& component, const EventHandler& handler) {
    const Handler* typed = std::get_if<Handler>(&handler);
    if (!typed) throw EConvertError(QStringLiteral("Incompatible handler signature"));
    set(dynamic_cast<Component&>(component), *typed);
  };
  add(name, std::move(descriptor));
  return *this;
}

}  // namespace core
