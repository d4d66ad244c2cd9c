#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "core/Component.h"
#include "db/api/Connection.h"

namespace data {

class TCustomADODataSet;

// How the database file is shared with other processes (stored by identifier).
enum class TConnectMode {
  cmUnknown,
  cmRead,
  cmWrite,
  cmReadWrite,
  cmShareDenyRead,
  cmShareDenyWrite,
  cmShareExclusive,
  cmShareDenyNone,
};
// Throws core::EConvertError for a name that is no mode.
TConnectMode ConnectModeFromName(const QString& name);

// The one database connection: opened by the first data set that needs it, closed only when told
// (KeepConnection), and closing every data set open on it when it closes.
class TADOConnection : public core::TComponent {
 public:
  // Fails with core::EOleSysError when the database layer is not ready.
  explicit TADOConnection(core::TComponent* owner);
  ~TADOConnection() override;

  static const core::PropertyTable& Properties();  // ConnectionString, LoginPrompt, Mode, Provider
  const core::PropertyTable& properties() const override { return Properties(); }
  void Loaded() override;

  const QString& ConnectionString() const { return connectionString_; }
  void SetConnectionString(const QString& text) { connectionString_ = text; }
  bool LoginPrompt() const { return loginPrompt_; }
  void SetLoginPrompt(bool prompt) { loginPrompt_ = prompt; }
  TConnectMode Mode() const { return mode_; }
  void SetMode(TConnectMode mode) { mode_ = mode; }
  const QString& Provider() const { return provider_; }
  void SetProvider(const QString& provider) { provider_ = provider; }
  bool KeepConnection() const { return true; }

  bool Connected() const { return database_ != nullptr; }
  // Connecting twice connects once; disconnecting a closed connection does nothing.
  void SetConnected(bool connected);
  void Open();
  // Closes every data set open on the connection, then the connection.
  void Close();

  // The open database; nullptr while disconnected.
  db::Connection* Database() const { return database_.get(); }

  // Called by the data sets as they take and drop this connection.
  void RegisterDataSet(TCustomADODataSet* dataSet);
  void UnregisterDataSet(TCustomADODataSet* dataSet);

 protected:
  void Notification(core::TComponent* gone) override;

 private:
  QString connectionString_;
  bool loginPrompt_ = true;  // no dialog is ever shown: the data layer has no windows
  TConnectMode mode_ = TConnectMode::cmUnknown;
  QString provider_;
  bool connectAfterLoading_ = false;          // Connected set while a definition was read
  std::unique_ptr<db::Connection> database_;  // nullptr while disconnected
  std::vector<TCustomADODataSet*> dataSets_;  // registered, not owned
};

}  // namespace data
