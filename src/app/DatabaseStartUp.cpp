#include <QApplication>
#include <memory>

#include "data/RegisterDataClasses.h"
#include "db/api/Connection.h"
#include "db/api/WaitObserver.h"
#include "forms/BusyDuringWaits.h"
#include "forms/LayersBelow.h"

namespace {

// Tells the windows of every wait for the database, so that they stay painted and answer while
// it lasts, and hands them the user's request to stop it.
class WindowsWaitObserver : public db::WaitObserver {
 public:
  void waiting(std::chrono::milliseconds elapsed) override { windows_.waiting(elapsed); }
  void finished() override { windows_.finished(); }
  bool stopRequested() const override { return windows_.stopRequested(); }

 private:
  forms::BusyDuringWaits windows_;
};

// The database layer under the windows, with the data classes the window definitions name.
class DatabaseLayer : public forms::TLayersBelow {
 public:
  // A failure to make the database layer ready is not reported here: building the first database
  // component reports it.
  DatabaseLayer() : initialized_(db::InitializeDatabaseLayer()) {
    if (qApp) {
      waitObserver_ = std::make_unique<WindowsWaitObserver>();
      db::SetWaitObserver(waitObserver_.get());
    }
    data::RegisterDataClasses();
  }

  ~DatabaseLayer() override {
    if (initialized_) db::ShutdownDatabaseLayer();
    db::SetWaitObserver(nullptr);
    waitObserver_.reset();
  }

  DatabaseLayer(const DatabaseLayer&) = delete;
  DatabaseLayer& operator=(const DatabaseLayer&) = delete;

 private:
  bool initialized_;  // the database layer was made ready, and is shut down with this
  std::unique_ptr<WindowsWaitObserver> waitObserver_;  // while the toolkit runs
};

// Set before main, as the control classes are registered (RegisterControls.cpp), so that the
// program's Application->Initialize() starts the database layer.
const bool databaseLayerStartSet =
    (forms::SetLayersBelowStart([] { return std::make_unique<DatabaseLayer>(); }), true);

}  // namespace
