#pragma once

class QWidget;

namespace forms {

// A component whose controls sit in a client area of its own: a window.
class ClientAreaHost {
 public:
  virtual ~ClientAreaHost() = default;
  virtual QWidget* ClientArea() const = 0;
};

}  // namespace forms
