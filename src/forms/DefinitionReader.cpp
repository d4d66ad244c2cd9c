/*
 * Turns a parsed definition into live components under a given window. Read goes down the tree,
 * and at each component applies its settings before creating its children. Plain values and event
 * handlers are set at once, while references are collected in references_ and resolved when the
 * whole tree exists. Only then is Loaded called, on the created components first and on the window
 * last. Errors tied to the definition go through fail with a line, and place_ remembers the
 * component being built.
 */
#include "DefinitionReader.h"

#include "ReadError.h"
#include "core/ClassRegistry.h"

namespace forms {

namespace {

using Kind = core::PropertyDescriptor::Kind;

// Throws EConvertError, not a definition error, because the line is unknown here; applySetting
// catches it and adds the setting's name and line.
void expectIdentifier(const core::PropertyValue& value) {
  if (value.kind != core::PropertyValue::Kind::Identifier) {
    throw core::EConvertError(
        QStringLiteral("%1 expected, found %2")
            .arg(core::PropertyValue::kindName(core::PropertyValue::Kind::Identifier),
                 core::PropertyValue::kindName(value.kind)));
  }
}

bool sameName(const QString& first, const QString& second) {
  return first.compare(second, Qt::CaseInsensitive) == 0;
}

}  // namespace

// The handler table is kept by reference, so it must outlive the reader.
DefinitionReader::DefinitionReader(QString definitionName, const HandlerTable& handlers,
                                   PendingReferences::WindowFinder findWindow)
    : definitionName_(std::move(definitionName)),
      handlers_(handlers),
      findWindow_(std::move(findWindow)) {}

void DefinitionReader::fail(int line, const QString& problem) const {
  throw DefinitionError(definitionName_, line, problem);
}

void DefinitionReader::notePlace(const ComponentDefinition& definition) {
  place_ = QStringLiteral("%1: %2 (%3, line %4)")
               .arg(definition.name, definition.className, definitionName_)
               .arg(definition.line);
}

// created_ and references_ are not emptied here, so each window needs a fresh reader.
void DefinitionReader::Read(core::TComponent& window, const ComponentDefinition& definition) {
  window_ = &window;
  notePlace(definition);
  // The name must be set before the contents are read, because duplicate checks and references
  // compare against it.
  window.SetName(definition.name);
  window.BeginLoading();
  readContents(window, definition);
  resolveReferences();
  // Building is over, so an exception from the calls below finds Place() empty.
  place_.clear();
  // created_ holds a parent ahead of its children, so Loaded reaches the parent first. All local
  // references are set by then.
  for (core::TComponent* component : created_) component->Loaded();
  window.Loaded();
  // Comes last, so the references into other windows noted during this Read get their first try
  // once this window is loaded.
  PendingReferences::Instance().ResolveAll(findWindow_);
}

void DefinitionReader::readContents(core::TComponent& component,
                                    const ComponentDefinition& definition) {
  // Finishing the settings before any child also keeps place_ right: a child overwrites it, and
  // nothing restores the parent's.
  for (const SettingDefinition& setting : definition.settings) applySetting(component, setting);
  for (const ComponentDefinition& child : definition.children) createComponent(component, child);
}

void DefinitionReader::createComponent(core::TComponent& parent,
                                       const ComponentDefinition& definition) {
  notePlace(definition);
  const core::ComponentFactory* factory = core::FindClass(definition.className);
  if (!factory) fail(definition.line, QStringLiteral("Unknown class %1").arg(definition.className));
  // The window is compared separately from its components. Both checks precede the factory call,
  // so a refused definition creates nothing.
  if (sameName(definition.name, window_->Name()) || window_->FindComponent(definition.name)) {
    fail(definition.line,
         QStringLiteral("A component named %1 already exists").arg(definition.name));
  }
  // The owner is the window at any depth; the component it is nested in becomes its parent below.
  core::TComponent* component = (*factory)(window_);
  created_.push_back(component);
  component->SetName(definition.name);
  component->BeginLoading();
  component->SetParentComponent(&parent);
  readContents(*component, definition);
}

void DefinitionReader::applySetting(core::TComponent& component, const SettingDefinition& setting) {
  const core::PropertyDescriptor* descriptor = component.properties().find(setting.name);
  if (!descriptor) fail(setting.line, QStringLiteral("Unknown setting %1").arg(setting.name));
  try {
    switch (descriptor->kind) {
      case Kind::Value:
        descriptor->setValue(component, setting.value);
        break;
      case Kind::Reference:
        expectIdentifier(setting.value);
        // The target may be written further down and not exist yet, so only its name is kept, with
        // the line for a later error message.
        references_.push_back(
            {&component, descriptor->setReference, setting.name, setting.value.text, setting.line});
        break;
      case Kind::Event: {
        expectIdentifier(setting.value);
        const core::EventHandler* handler = handlers_.find(setting.value.text);
        if (!handler) {
          fail(setting.line, QStringLiteral("Unknown handler %1").arg(setting.value.text));
        }
        descriptor->setEvent(component, *handler);
        break;
      }
    }
  } catch (const core::EConvertError& error) {
    fail(setting.line,
         QStringLiteral("Invalid value for %1: %2").arg(setting.name, error.Message()));
  }
}

void DefinitionReader::resolveReferences() {
  for (const LocalReference& reference : references_) {
    try {
      resolveReference(reference);
    } catch (const core::EConvertError& error) {
      fail(reference.line,
           QStringLiteral("Invalid value for %1: %2").arg(reference.settingName, error.Message()));
    }
  }
}

// "DataSource1" names a component of this window (or another window itself);
// "Form1.ADOConnection1" a component of a window, which may not exist yet.
void DefinitionReader::resolveReference(const LocalReference& reference) {
  const qsizetype dot = reference.targetName.indexOf(QLatin1Char('.'));
  if (dot < 0) {
    // Names are tried in a fixed order: this window, its components, then other windows. A local
    // component therefore hides another window of the same name.
    core::TComponent* target = sameName(reference.targetName, window_->Name())
                                   ? window_
                                   : window_->FindComponent(reference.targetName);
    if (!target) target = findWindow_(reference.targetName);
    if (!target) {
      fail(reference.line, QStringLiteral("Unknown component %1").arg(reference.targetName));
    }
    reference.set(*reference.holder, target);
    return;
  }
  // Splits at the first dot: for Form1.ADOConnection1 dot is 5, which gives Form1 and
  // ADOConnection1.
  const QString windowName = reference.targetName.left(dot);
  const QString componentName = reference.targetName.mid(dot + 1);
  // References into another window are queued even if it already exists; the ResolveAll at the end
  // of Read tries them. An unknown name there does not fail at this point.
  if (!sameName(windowName, window_->Name())) {
    PendingReferences::Instance().Add({reference.holder, reference.set, windowName, componentName,
                                       definitionName_, reference.line});
    return;
  }
  core::TComponent* target = window_->FindComponent(componentName);
  if (!target) {
    fail(reference.line, QStringLiteral("Unknown component %1").arg(reference.targetName));
  }
  reference.set(*reference.holder, target);
}

}  // namespace forms
