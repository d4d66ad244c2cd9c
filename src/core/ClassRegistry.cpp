/*
 * Keeps the component factories in one table that is created on first use and searched by
 * case-folded class name.
 */
#include "ClassRegistry.h"

#include <QHash>

namespace core {

namespace {

QHash<QString, ComponentFactory>& registry() {
  static QHash<QString, ComponentFactory> classes;  // keyed by the case-folded class name
  return classes;
}

}  // namespace

void RegisterClass(const QString& className, ComponentFactory factory) {
  registry().insert(className.toCaseFolded(), std::move(factory));
}

// The pointer leads into the table itself, so use it before registering another class, which may
// move the entries.
const ComponentFactory* FindClass(const QString& className) {
  auto found = registry().constFind(className.toCaseFolded());
  return found == registry().constEnd() ? nullptr : &found.value();
}

}  // namespace core
