#pragma once

#include <QString>
#include <utility>
#include <vector>

#include "core/Events.h"

namespace forms {

// The event handlers a window publishes by name, for its definition to bind ("FormCreate").
class HandlerTable {
 public:
  HandlerTable& add(const QString& name, core::EventHandler handler) {
    handlers_.emplace_back(name, std::move(handler));
    return *this;
  }
  // Letter case ignored, as everywhere in a definition; nullptr when there is none.
  const core::EventHandler* find(const QString& name) const {
    for (const auto& [handlerName, handler] : handlers_) {
      if (handlerName.compare(name, Qt::CaseInsensitive) == 0) return &handler;
    }
    return nullptr;
  }

 private:
  std::vector<std::pair<QString, core::EventHandler>> handlers_;
};

}  // namespace forms
