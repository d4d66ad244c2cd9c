#pragma once

#include <memory>

#include "DataSet.h"
#include "Parameters.h"

namespace data {

class TADOConnection;

enum class TCursorType { ctUnspecified, ctOpenForwardOnly, ctKeyset, ctDynamic, ctStatic };
// Throws core::EConvertError for a name that is no cursor type.
TCursorType CursorTypeFromName(const QString& name);

// A data set whose rows come through a TADOConnection: opening it opens the connection first when
// that is closed, and disconnecting closes it.
class TCustomADODataSet : public TDataSet {
 public:
  explicit TCustomADODataSet(core::TComponent* owner);
  ~TCustomADODataSet() override;

  static const core::PropertyTable& Properties();  // Connection, CursorType
  const core::PropertyTable& properties() const override { return Properties(); }

  TADOConnection* Connection() const { return connection_; }
  void SetConnection(TADOConnection* connection);
  TCursorType CursorType() const { return cursorType_; }
  void SetCursorType(TCursorType type) { cursorType_ = type; }
  TParameters& Parameters() { return parameters_; }
  const TParameters& Parameters() const { return parameters_; }

 protected:
  std::unique_ptr<db::Cursor> OpenCursor() override;
  // The rows of this data set's table or command on an open database.
  virtual std::unique_ptr<db::Cursor> openCommandCursor(db::Connection& database) = 0;
  void Notification(core::TComponent* gone) override;

 private:
  TADOConnection* connection_ = nullptr;  // not owned; told when it goes
  TCursorType cursorType_ = TCursorType::ctKeyset;
  TParameters parameters_{this};
};

}  // namespace data
