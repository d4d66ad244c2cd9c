// Reading a window's definition, binding its members, and its creation handler.
#include <QFile>

#include "DefinitionParser.h"
#include "DefinitionReader.h"
#include "ExceptionGuard.h"
#include "Form.h"
#include "ReadError.h"

namespace forms {

QString TForm::DefinitionText() const {
  QFile file(QStringLiteral(":/definitions/") + definitionName_);
  if (!file.open(QIODevice::ReadOnly)) {
    throw EReadError(QStringLiteral("%1: window definition not found").arg(definitionName_));
  }
  return QString::fromUtf8(file.readAll());
}

HandlerTable TForm::Handlers() {
  return {};
}

void TForm::LoadDefinition() {
  // Handlers is virtual, so it is asked for here and not in the constructor, where a subclass's
  // override would not yet be reached.
  const HandlerTable handlers = Handlers();
  DefinitionReader reader(definitionName_, handlers, [](const QString& name) -> core::TComponent* {
    return FindWindow(name);
  });
  try {
    reader.Read(*this, ParseDefinition(definitionName_, DefinitionText()));
  } catch (...) {
    // The reader is local to this call, so its place is copied out before the rethrow destroys it.
    // Failures in bindMembers or MembersBound do not set the place.
    failurePlace_ = reader.Place();
    throw;
  }
  bindMembers();
  MembersBound();
}

void TForm::bindMembers() {
  for (const Binding& binding : bindings_) {
    core::TComponent* component = FindComponent(binding.name);
    if (!component) {
      throw EReadError(
          QStringLiteral("%1: no component named %2").arg(definitionName_, binding.name));
    }
    // The binding has already assigned the member by now: a component of the wrong class leaves it
    // null, and members bound earlier in the loop keep their components.
    if (!binding.bind(component)) {
      throw EReadError(QStringLiteral("%1: component %2 is not of the class its member expects")
                           .arg(definitionName_, binding.name));
    }
  }
}

void TForm::DoCreate() {
  if (OnCreate) RunGuarded([this] { OnCreate(this); });
}

}  // namespace forms
