/*
 * Fetches the exception being caught and hands it to ShowException.
 */
#include "ExceptionGuard.h"

#include "DefaultExceptionHandler.h"

namespace forms {

void HandleEventException() {
  ShowException(std::current_exception());
}

}  // namespace forms
