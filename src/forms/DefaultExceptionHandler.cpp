/*
 * Rethrows a captured exception to sort it by type: EAbort ends quietly, and other core and
 * standard exceptions have their message shown in a modal box.
 */
#include "DefaultExceptionHandler.h"

#include "ApplicationTitle.h"
#include "MessageBox.h"
#include "MessageText.h"
#include "core/Exception.h"

namespace forms {

namespace {

void showMessage(const QString& message) {
  ShowMessageBox(WithClosingPeriod(message), ApplicationTitle(), MessageIcon::Stop,
                 MessageButtons::Ok);
}

}  // namespace

void ShowException(std::exception_ptr error) {
  try {
    // The pointer must not be null. Clauses are tried in order, so EAbort stands ahead of the
    // general types.
    std::rethrow_exception(error);
  } catch (const core::EAbort&) {
    // The silent exception ends what was running and nothing more.
  } catch (const core::Exception& exception) {
    showMessage(exception.Message());
  } catch (const std::exception& exception) {
    showMessage(QString::fromUtf8(exception.what()));
  }
}

}  // namespace forms
