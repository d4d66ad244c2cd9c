#pragma once

#include <functional>
#include <variant>

namespace core {

class TObject {
 public:
  virtual ~TObject() = default;
};

enum class TCloseAction { caNone, caHide, caFree, caMinimize };

using TNotifyEvent = std::function<void(TObject* sender)>;
using TCloseEvent = std::function<void(TObject* sender, TCloseAction& action)>;

// A handler as a window publishes it by name; an event accepts only its own signature.
using EventHandler = std::variant<TNotifyEvent, TCloseEvent>;

}  // namespace core
