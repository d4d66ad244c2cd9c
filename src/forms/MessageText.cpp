/*
 * Ends an error text with a period by comparing character codes.
 */
#include "MessageText.h"

namespace forms {

QString WithClosingPeriod(const QString& message) {
  if (message.isEmpty() || message.back() <= QLatin1Char('.')) return message;
  return message + QLatin1Char('.');
}

}  // namespace forms
