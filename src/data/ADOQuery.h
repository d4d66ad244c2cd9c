#pragma once

#include "CustomADODataSet.h"
#include "core/Strings.h"

namespace data {

// A text command whose named markers (":Name") become parameters bound by position.
class TADOQuery : public TCustomADODataSet {
 public:
  explicit TADOQuery(core::TComponent* owner);

  // Parameters (an empty collection), SQL.Strings, ParamCheck, and the base's settings.
  static const core::PropertyTable& Properties();
  const core::PropertyTable& properties() const override { return Properties(); }
  void Loaded() override;

  // Every change of the lines closes the query and makes them, each followed by CR LF, the
  // command text; it never runs the text.
  core::TStrings& SQL() { return sql_; }
  const core::TStrings& SQL() const { return sql_; }
  // The text as the lines make it.
  const QString& CommandText() const { return commandText_; }
  // With ParamCheck the parameters are rebuilt from every new non-empty text.
  bool ParamCheck() const { return paramCheck_; }
  void SetParamCheck(bool check) { paramCheck_ = check; }

 protected:
  std::unique_ptr<db::Cursor> openCommandCursor(db::Connection& database) override;

 private:
  void linesChanged();
  // The text as the database gets it: markers replaced by "?" when parameters are checked.
  QString providerText() const;
  void prepareQuietly();

  core::TStrings sql_;
  QString commandText_;
  bool paramCheck_ = true;
};

}  // namespace data
