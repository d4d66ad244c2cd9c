/*
 * Ties a data set to its connection. SetConnection registers the data set there and asks to be
 * told when the connection goes, and OpenCursor opens the connection before the derived class
 * supplies the rows through openCommandCursor. The link is undone in the destructor or, when the
 * connection goes first, in Notification.
 */
#include "CustomADODataSet.h"

#include "ADOConnection.h"
#include "DataMessages.h"
#include "DatabaseError.h"

namespace data {

TCursorType CursorTypeFromName(const QString& name) {
  // A name's place in this list is cast to the enum, so the order must stay that of TCursorType.
  static const QStringList names = {
      QStringLiteral("ctUnspecified"), QStringLiteral("ctOpenForwardOnly"),
      QStringLiteral("ctKeyset"),      QStringLiteral("ctDynamic"),
      QStringLiteral("ctStatic"),
  };
  for (qsizetype index = 0; index < names.size(); ++index) {
    if (names.at(index).compare(name, Qt::CaseInsensitive) == 0)
      return static_cast<TCursorType>(index);
  }
  throw core::EConvertError(QStringLiteral("Invalid property value"));
}

TCustomADODataSet::TCustomADODataSet(core::TComponent* owner) : TDataSet(owner) {}

TCustomADODataSet::~TCustomADODataSet() {
  // Closing comes first, while the connection is still known; the base destructor's own Close then
  // finds nothing open.
  Close();
  if (connection_) connection_->UnregisterDataSet(this);
}

const core::PropertyTable& TCustomADODataSet::Properties() {
  static const core::PropertyTable table = [] {
    core::PropertyTable properties(&core::TComponent::Properties());
    properties
        .reference<TCustomADODataSet, TADOConnection>(
            "Connection", [](TCustomADODataSet& dataSet,
                             TADOConnection* connection) { dataSet.SetConnection(connection); })
        .value<TCustomADODataSet>("CursorType",
                                  [](TCustomADODataSet& dataSet, const core::PropertyValue& value) {
                                    dataSet.SetCursorType(CursorTypeFromName(value.toIdentifier()));
                                  });
    return properties;
  }();
  return table;
}

void TCustomADODataSet::SetConnection(TADOConnection* connection) {
  if (connection == connection_) return;
  // The open rows came through the old connection, so they are given up before the pointer
  // changes.
  Close();
  if (connection_) connection_->UnregisterDataSet(this);
  connection_ = connection;
  if (connection_) {
    connection_->RegisterDataSet(this);
    FreeNotification(connection_);
  }
}

std::unique_ptr<db::Cursor> TCustomADODataSet::OpenCursor() {
  if (!connection_) throw EDatabaseError(prefixed(MissingConnectionMessage()));
  // A connection opened here stays open even when the rest of the opening fails.
  connection_->Open();
  return openCommandCursor(*connection_->Database());
}

void TCustomADODataSet::Notification(core::TComponent* gone) {
  TDataSet::Notification(gone);
  // Clearing the pointer keeps the destructor and SetConnection from unregistering at a connection
  // that no longer exists.
  if (gone == connection_) connection_ = nullptr;
}

}  // namespace data
