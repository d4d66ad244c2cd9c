/*
 * Builds the report on a fatal exception and shows it. describe rethrows the exception to learn
 * its class and message, FatalReportText puts them into the sentence, and ShowFatalReport supplies
 * the program's file name.
 */
#include "FatalReport.h"

#include <cxxabi.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <memory>
#include <typeinfo>

#include "MessageBox.h"
#include "MessageText.h"
#include "core/Exception.h"

namespace forms {

namespace {

struct ExceptionDescription {
  QString className;
  QString message;
};

QString demangledName(const std::type_info& type) {
  int status = 0;
  // The demangled name is allocated with malloc, so free must release it. If demangling fails, the
  // raw type name is used.
  std::unique_ptr<char, void (*)(void*)> name(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  return QString::fromLatin1(status == 0 && name ? name.get() : type.name());
}

ExceptionDescription describe(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const core::Exception& exception) {
    return {exception.ClassName(), exception.Message()};
  } catch (const std::exception& exception) {
    // typeid on the reference gives the thrown type, such as std::runtime_error, not
    // std::exception.
    return {demangledName(typeid(exception)), QString::fromUtf8(exception.what())};
  } catch (...) {
    return {QStringLiteral("unknown exception"), QString()};
  }
}

}  // namespace

QString FatalReportText(std::exception_ptr error, const QString& moduleName, const QString& place) {
  const ExceptionDescription description = describe(error);
  return QStringLiteral("Exception %1 in module %2 %3.\n\n%4")
      .arg(description.className, moduleName, place, WithClosingPeriod(description.message));
}

void ShowFatalReport(std::exception_ptr error, const QString& place) {
  const QString moduleName = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
  ShowMessageBox(FatalReportText(error, moduleName, place), QStringLiteral("Application Error"),
                 MessageIcon::Stop, MessageButtons::Ok);
}

}  // namespace forms
