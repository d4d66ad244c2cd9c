#pragma once

#include <QString>
#include <exception>
#include <memory>
#include <optional>

#include "Form.h"
#include "LayersBelow.h"
#include "core/Component.h"

class QApplication;
class QObject;
class QTranslator;

namespace forms {

// The program-wide application object: start-up, the event loop, the title, the default
// exception handler, the fatal report and the exit sequence. It owns the windows built through
// CreateForm, in the order built, and destroys them last built first.
class TApplication : public core::TComponent {
 public:
  TApplication();
  ~TApplication() override;

  // Makes ready what the program keeps below its windows (see SetLayersBelowStart), such as the
  // database layer and the component classes that window definitions name.
  void Initialize();

  // Builds a window of the given class into `reference`: the reference names the window while
  // its definition is read and its creation handler runs, and is cleared when building fails.
  // What leaves the creation handler goes to the default exception handler; any other failure is
  // fatal (see Run). The first window built is the main window.
  template <typename FormClass>
  void CreateForm(FormClass*& reference);

  // Shows the main window and runs the event loop until the quit request; then destroys the
  // windows and releases the layers below. After a fatal failure it does nothing.
  void Run();

  // The default exception handler: an EAbort is dropped, any other exception shown in an error
  // box captioned with the title.
  void HandleException(std::exception_ptr error);
  // Asks the event loop to end once the events queued before have been handled.
  void Terminate();

  QString Title() const;
  TForm* MainForm() const { return mainForm_; }
  // 0 after a normal end, 1 after a fatal failure.
  int ExitCode() const { return exitCode_; }

 protected:
  void Notification(core::TComponent* gone) override;

 private:
  struct Failure {
    std::exception_ptr error;
    QString place;  // "while creating Form1, building ADOConnection1: ..."
  };

  std::optional<Failure> buildForm(TForm* form);
  // Shows the fatal report, then destroys the windows and ends the program with exit code 1.
  void fail(const Failure& failure);
  void shutDown();

  bool stopped_ = false;  // a fatal failure happened, or the exit sequence has run
  // The session ended (Terminate): the main loop, once it would start, does not run.
  bool terminated_ = false;
  int exitCode_ = 0;
  TForm* mainForm_ = nullptr;
  std::unique_ptr<QObject> sessionWatch_;      // carries the session-end connections
  std::unique_ptr<TLayersBelow> layersBelow_;  // made ready by Initialize
};

// The application object of the running program; set while an ApplicationMain exists.
extern TApplication* Application;

// What the main program needs before its start-up calls: the toolkit's application object and
// the program's `Application`. The program takes no command line: the toolkit is given the
// program's name only, so that no argument can change how it starts (its environment, such as
// DISPLAY, still serves). The toolkit's own texts follow the user's locale (see
// InstallToolkitTranslations). Where the toolkit would find no display, it writes one line saying
// so to standard error and ends the program with exit code 1 instead.
class ApplicationMain {
 public:
  ApplicationMain(int argc, char** argv);
  ~ApplicationMain();
  ApplicationMain(const ApplicationMain&) = delete;
  ApplicationMain& operator=(const ApplicationMain&) = delete;

  int ExitCode() const { return application_->ExitCode(); }

 private:
  // The toolkit keeps a reference to these for its whole life.
  int toolkitArgumentCount_ = 1;
  char* toolkitArguments_[2] = {nullptr, nullptr};  // the program's name, then the end mark
  std::unique_ptr<QApplication> toolkit_;
  std::unique_ptr<QTranslator> toolkitTranslations_;  // nullptr where the locale has none
  std::unique_ptr<TApplication> application_;
};

template <typename FormClass>
void TApplication::CreateForm(FormClass*& reference) {
  if (stopped_) return;
  FormClass* form = nullptr;
  try {
    form = new FormClass(this);
  } catch (...) {
    fail({std::current_exception(), QStringLiteral("while creating a window")});
    return;
  }
  reference = form;
  if (std::optional<Failure> failure = buildForm(form)) {
    reference = nullptr;
    fail(*failure);
  }
}

}  // namespace forms
