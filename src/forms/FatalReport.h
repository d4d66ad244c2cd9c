#pragma once

#include <QString>
#include <exception>

namespace forms {

// The text of the report on a failure that ends the program at start-up: the exception's class,
// the program, the place of the fault and the message ("Exception EOleSysError in module orders
// while creating Form1, at ...\n\nError creating object...").
QString FatalReportText(std::exception_ptr error, const QString& moduleName, const QString& place);

// Shows that report in a modal box captioned "Application Error" with the stop icon and one OK
// button.
void ShowFatalReport(std::exception_ptr error, const QString& place);

}  // namespace forms
