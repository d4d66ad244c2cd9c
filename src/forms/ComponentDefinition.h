#pragma once

#include <QString>
#include <vector>

#include "core/PropertyValue.h"

namespace forms {

// One "Name = value" line of a window definition.
struct SettingDefinition {
  QString name;  // as written, possibly dotted ("Font.Name")
  core::PropertyValue value;
  int line = 0;  // 1-based line of the setting's name
};

// One "object Name: TClass ... end" block of a window definition.
struct ComponentDefinition {
  QString name;
  QString className;
  int line = 0;                               // 1-based line of the "object" keyword
  std::vector<SettingDefinition> settings;    // in the order written
  std::vector<ComponentDefinition> children;  // components written inside this one, in order
};

}  // namespace forms
