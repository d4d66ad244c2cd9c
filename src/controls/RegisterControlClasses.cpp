/*
 * Fills the class registry with one factory per control class, once per run, so that a second call
 * cannot replace a factory registered since under one of these names.
 */
#include "RegisterControlClasses.h"

#include "DBEdit.h"
#include "DBGrid.h"
#include "DBNavigator.h"
#include "Label.h"
#include "core/ClassRegistry.h"

namespace controls {

void RegisterControlClasses() {
  static const bool registered = [] {
    core::RegisterClass<TDBGrid>(QStringLiteral("TDBGrid"));
    core::RegisterClass<TDBNavigator>(QStringLiteral("TDBNavigator"));
    core::RegisterClass<TDBEdit>(QStringLiteral("TDBEdit"));
    core::RegisterClass<TLabel>(QStringLiteral("TLabel"));
    return true;
  }();
  (void)registered;
}

}  // namespace controls
