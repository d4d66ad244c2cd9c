#pragma once

#include <QString>
#include <vector>

#include "ComponentDefinition.h"
#include "HandlerTable.h"
#include "PendingReferences.h"
#include "core/Component.h"

namespace forms {

// Builds a window from its parsed definition: creates each component by its class name, owned by
// the window, and hands it to the component it is written in (SetParentComponent); sets every
// setting by name; binds event handlers by name from the window's table; resolves references to
// components of the same window, and leaves references into windows that do not exist yet
// pending; then tells every component that loading is complete (Loaded), and tries the pending
// references of all windows again.
//
// An unknown class, setting, handler or component, a duplicate name, or a value of the wrong kind
// throws EReadError naming the definition and the line. Other failures (a component that cannot
// be created) pass on unchanged, and Place() tells where they happened.
class DefinitionReader {
 public:
  DefinitionReader(QString definitionName, const HandlerTable& handlers,
                   PendingReferences::WindowFinder findWindow);

  void Read(core::TComponent& window, const ComponentDefinition& definition);

  // The component being built when reading stopped, with its line: "ADOConnection1:
  // TADOConnection (Unit1.dfm, line 9)"; empty before reading begins.
  const QString& Place() const { return place_; }

 private:
  struct LocalReference {
    core::TComponent* holder;
    PendingReferences::Setter set;
    QString settingName;
    QString targetName;
    int line;
  };

  void readContents(core::TComponent& component, const ComponentDefinition& definition);
  void createComponent(core::TComponent& parent, const ComponentDefinition& definition);
  void applySetting(core::TComponent& component, const SettingDefinition& setting);
  void resolveReferences();
  void resolveReference(const LocalReference& reference);
  void notePlace(const ComponentDefinition& definition);
  [[noreturn]] void fail(int line, const QString& problem) const;

  QString definitionName_;
  const HandlerTable& handlers_;
  PendingReferences::WindowFinder findWindow_;
  core::TComponent* window_ = nullptr;
  std::vector<core::TComponent*> created_;  // in the order of the definition, window excluded
  std::vector<LocalReference> references_;  // in the order of the definition
  QString place_;
};

}  // namespace forms
