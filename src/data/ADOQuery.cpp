#include "ADOQuery.h"

#include "ADOConnection.h"
#include "ParamParser.h"

namespace data {

TADOQuery::TADOQuery(core::TComponent* owner) : TCustomADODataSet(owner) {
  sql_.OnChange = [this] { linesChanged(); };
}

const core::PropertyTable& TADOQuery::Properties() {
  static const core::PropertyTable table = [] {
    core::PropertyTable properties(&TCustomADODataSet::Properties());
    properties
        .value<TADOQuery>(
            "Parameters",
            [](TADOQuery&, const core::PropertyValue& value) { value.expectEmptyCollection(); })
        .value<TADOQuery>("SQL.Strings",
                          [](TADOQuery& query, const core::PropertyValue& value) {
                            query.SQL().Assign(value.toStringList());
                          })
        .value<TADOQuery>("ParamCheck", [](TADOQuery& query, const core::PropertyValue& value) {
          query.SetParamCheck(value.toBool());
        });
    return properties;
  }();
  return table;
}

void TADOQuery::Loaded() {
  TCustomADODataSet::Loaded();
  // ParamCheck may have been read after the lines; the parameters follow the final settings.
  if (paramCheck_ && !commandText_.isEmpty())
    Parameters().Rebuild(ParseParameterMarkers(commandText_).parameterNames);
}

void TADOQuery::linesChanged() {
  Close();
  commandText_ = sql_.Text();
  if (commandText_.isEmpty()) return;
  if (paramCheck_) Parameters().Rebuild(ParseParameterMarkers(commandText_).parameterNames);
  if (!IsLoading()) prepareQuietly();
}

void TADOQuery::prepareQuietly() {
  TADOConnection* connection = Connection();
  if (!connection || !connection->Connected()) return;
  try {
    connection->Database()->prepare(providerText());
  } catch (const core::Exception&) {
    // The database is only asked to look at the text: lines are added one at a time, and the
    // text before the last line is rarely a whole statement. Opening reports real faults.
  }
}

QString TADOQuery::providerText() const {
  return paramCheck_ ? ParseParameterMarkers(commandText_).text : commandText_;
}

std::unique_ptr<db::Cursor> TADOQuery::openCommandCursor(db::Connection& database) {
  return database.openCommand(providerText(), Parameters().CommandParameters());
}

}  // namespace data
