#include "Application.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <cstdlib>

#include "ApplicationTitle.h"
#include "DefaultExceptionHandler.h"
#include "DisplayCheck.h"
#include "ErrorLog.h"
#include "ExceptionGuard.h"
#include "FatalReport.h"
#include "SessionEnd.h"
#include "ToolkitTranslations.h"

namespace forms {

TApplication* Application = nullptr;

namespace {

// Hands an exception thrown while an event is delivered to the default exception handler, so
// that it never unwinds through the toolkit and the program goes on.
class GuardedApplication : public QApplication {
 public:
  using QApplication::QApplication;

  bool notify(QObject* receiver, QEvent* event) override {
    try {
      return QApplication::notify(receiver, event);
    } catch (...) {
      HandleEventException();
      return false;
    }
  }
};

QString placeOfFailure(const TForm& form) {
  const QString window = form.Name().isEmpty() ? form.DefinitionName() : form.Name();
  QString place = QStringLiteral("while creating %1").arg(window);
  if (!form.FailurePlace().isEmpty()) place += QStringLiteral(", at ") + form.FailurePlace();
  return place;
}

// The icon theme's, once installed; else the one the program carries, if it does.
QIcon ProgramIcon() {
  const QString name = QStringLiteral(ORDERS_APPLICATION_ID);
  QIcon icon = QIcon::fromTheme(name);
  if (!icon.isNull()) return icon;
  for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
    const QString file = QStringLiteral(":/icons/%1-%2.png").arg(name).arg(size);
    if (QFile::exists(file)) icon.addFile(file, QSize(size, size));
  }
  return icon;
}

}  // namespace

TApplication::TApplication() : core::TComponent(nullptr) {
  if (qApp) {
    // The windows' close handling ends the loop; hiding the last window must not.
    qApp->setQuitOnLastWindowClosed(false);
    // When the session ends the program agrees and ends without asking its windows: the close
    // handler does not run, and the exit sequence closes the connection.
    sessionWatch_ = std::make_unique<QObject>();
    WatchSessionEnd(sessionWatch_.get(), [this] { Terminate(); });
  }
}

TApplication::~TApplication() {
  shutDown();
}

void TApplication::Initialize() {
  if (const LayersBelowStart& start = CurrentLayersBelowStart()) layersBelow_ = start();
}

std::optional<TApplication::Failure> TApplication::buildForm(TForm* form) {
  try {
    form->LoadDefinition();
  } catch (...) {
    Failure failure{std::current_exception(), placeOfFailure(*form)};
    delete form;
    return failure;
  }
  form->DoCreate();
  if (!mainForm_) mainForm_ = form;
  if (form->InitiallyVisible()) form->Show();
  return std::nullopt;
}

void TApplication::fail(const Failure& failure) {
  ShowFatalReport(failure.error, failure.place);
  shutDown();
  exitCode_ = 1;
}

void TApplication::Run() {
  if (stopped_) return;
  // Ended while it started, with an error box on screen, say, or asked to end by a signal the
  // event loop has not delivered yet: it ends now instead of opening.
  if (terminated_ || SessionEnding()) {
    shutDown();
    return;
  }
  try {
    if (mainForm_) mainForm_->Show();
  } catch (...) {
    fail({std::current_exception(), QStringLiteral("while showing the main window")});
    return;
  }
  QApplication::exec();
  shutDown();
}

// The exit sequence: every window hidden, then destroyed last built first (each destroys its
// controls and then its other components, so every data set closes and every database object is
// released), and only then the layers below released (the database layer shut down).
void TApplication::shutDown() {
  if (stopped_) return;
  stopped_ = true;
  for (int index = ComponentCount() - 1; index >= 0; --index) {
    if (auto* window = dynamic_cast<TForm*>(Components(index))) window->Hide();
  }
  DestroyComponents();
  layersBelow_.reset();
}

void TApplication::HandleException(std::exception_ptr error) {
  ShowException(error);
}

void TApplication::Terminate() {
  terminated_ = true;
  if (!qApp) return;
  // exit, not quit: quit would first ask every window to close, running close handlers again.
  QMetaObject::invokeMethod(
      qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

QString TApplication::Title() const {
  return ApplicationTitle();
}

void TApplication::Notification(core::TComponent* gone) {
  if (gone == mainForm_) mainForm_ = nullptr;
}

ApplicationMain::ApplicationMain(int argc, char** argv) {
  static char noName[] = "";
  toolkitArguments_[0] = argc > 0 && argv[0] ? argv[0] : noName;
  // Without a display the toolkit would abort the process with a core dump; say why instead.
  if (const std::optional<QString> missing = MissingDisplay()) {
    LogError(QFileInfo(QString::fromLocal8Bit(toolkitArguments_[0])).fileName(),
             QStringLiteral("no display is available (%1); start it from a desktop session")
                 .arg(*missing));
    std::exit(1);
  }
  toolkit_ = std::make_unique<GuardedApplication>(toolkitArgumentCount_, toolkitArguments_);
  // The desktop ties the windows to the menu entry by this name (Wayland's app_id), and shows
  // the icon in task bars and window lists.
  QGuiApplication::setDesktopFileName(QStringLiteral(ORDERS_APPLICATION_ID));
  QGuiApplication::setWindowIcon(ProgramIcon());
  toolkitTranslations_ = InstallToolkitTranslations(QLocale::system());
  application_ = std::make_unique<TApplication>();
  Application = application_.get();
}

ApplicationMain::~ApplicationMain() {
  application_.reset();
  Application = nullptr;
  toolkitTranslations_.reset();
  toolkit_.reset();
}

}  // namespace forms
