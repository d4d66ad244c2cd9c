/*
 * Manages a database connection and the data sets registered on it. Settings arrive through the
 * property table; while a definition is loading, a request to connect is only remembered, and
 * Loaded carries it out. Opening stores the database object, whose presence is what counts as
 * connected; closing first closes the registered data sets and then releases it. The data sets are
 * listed but not owned, and the destructor detaches those still left.
 */
#include "ADOConnection.h"

#include <algorithm>

#include "CustomADODataSet.h"

namespace data {

namespace {

// The order must match the enumerators of TConnectMode, because a name's position is cast to the
// mode: "cmread" is found at position 1 and gives cmRead.
const QStringList& connectModeNames() {
  static const QStringList names = {
      QStringLiteral("cmUnknown"),        QStringLiteral("cmRead"),
      QStringLiteral("cmWrite"),          QStringLiteral("cmReadWrite"),
      QStringLiteral("cmShareDenyRead"),  QStringLiteral("cmShareDenyWrite"),
      QStringLiteral("cmShareExclusive"), QStringLiteral("cmShareDenyNone"),
  };
  return names;
}

}  // namespace

TConnectMode ConnectModeFromName(const QString& name) {
  for (qsizetype candidate = 0; candidate < connectModeNames().size(); ++candidate) {
    if (connectModeNames().at(candidate).compare(name, Qt::CaseInsensitive) == 0)
      return static_cast<TConnectMode>(candidate);
  }
  throw core::EConvertError(QStringLiteral("Invalid property value"));
}

TADOConnection::TADOConnection(core::TComponent* owner) : core::TComponent(owner) {
  // Throwing here unwinds the finished TComponent base, whose destructor takes the object out of
  // its owner's list again.
  if (!db::DatabaseLayerReady()) {
    throw core::EOleSysError(QStringLiteral(
        "Error creating object.  Please verify that the Microsoft Data Access Components 2.1 (or "
        "later) have been properly installed"));
  }
}

TADOConnection::~TADOConnection() {
  Close();
  // Moving the list out first keeps this loop steady if SetConnection calls back into
  // UnregisterDataSet, which then changes the member and not the list being walked.
  const std::vector<TCustomADODataSet*> dataSets = std::move(dataSets_);
  for (TCustomADODataSet* dataSet : dataSets) dataSet->SetConnection(nullptr);
}

const core::PropertyTable& TADOConnection::Properties() {
  static const core::PropertyTable table = [] {
    core::PropertyTable properties(&core::TComponent::Properties());
    properties
        .value<TADOConnection>("ConnectionString",
                               [](TADOConnection& connection, const core::PropertyValue& value) {
                                 connection.SetConnectionString(value.toString());
                               })
        .value<TADOConnection>("LoginPrompt",
                               [](TADOConnection& connection, const core::PropertyValue& value) {
                                 connection.SetLoginPrompt(value.toBool());
                               })
        .value<TADOConnection>("Mode",
                               [](TADOConnection& connection, const core::PropertyValue& value) {
                                 connection.SetMode(ConnectModeFromName(value.toIdentifier()));
                               })
        .value<TADOConnection>("Provider",
                               [](TADOConnection& connection, const core::PropertyValue& value) {
                                 connection.SetProvider(value.toString());
                               })
        .value<TADOConnection>("Connected",
                               [](TADOConnection& connection, const core::PropertyValue& value) {
                                 connection.SetConnected(value.toBool());
                               });
    return properties;
  }();
  return table;
}

void TADOConnection::Loaded() {
  core::TComponent::Loaded();
  if (connectAfterLoading_) {
    // Cleared before opening, so a failed Open is not tried again by a later Loaded.
    connectAfterLoading_ = false;
    Open();
  }
}

void TADOConnection::SetConnected(bool connected) {
  if (IsLoading()) {
    // Nothing connects while a definition is read; a stored True connects once it is complete.
    connectAfterLoading_ = connected;
    return;
  }
  if (connected)
    Open();
  else
    Close();
}

void TADOConnection::Open() {
  if (Connected()) return;
  // If this throws, database_ stays empty and the connection still counts as closed. A connection
  // string set while connected is used at the next opening.
  database_ = db::OpenConnection(connectionString_);
}

void TADOConnection::Close() {
  if (!Connected()) return;
  // The data sets let go of their rows before the database they came from goes away.
  const std::vector<TCustomADODataSet*> dataSets = dataSets_;
  // Walks a copy, since a data set may unregister itself while it closes.
  for (TCustomADODataSet* dataSet : dataSets) dataSet->Close();
  database_.reset();
}

void TADOConnection::RegisterDataSet(TCustomADODataSet* dataSet) {
  // A data set listed twice would be closed twice by Close.
  if (std::find(dataSets_.begin(), dataSets_.end(), dataSet) == dataSets_.end())
    dataSets_.push_back(dataSet);
}

void TADOConnection::UnregisterDataSet(TCustomADODataSet* dataSet) {
  dataSets_.erase(std::remove(dataSets_.begin(), dataSets_.end(), dataSet), dataSets_.end());
}

// A component that is not in the list leaves it unchanged, so notices about other components have
// no effect.
void TADOConnection::Notification(core::TComponent* gone) {
  dataSets_.erase(std::remove(dataSets_.begin(), dataSets_.end(), gone), dataSets_.end());
}

}  // namespace data
