#pragma once

#include "data/DataSource.h"

namespace controls {

class TDBGrid;

// Passes the data set's notices on to the grid that owns this link.
class GridDataLink : public data::TDataLink {
 public:
  explicit GridDataLink(TDBGrid& grid) : grid_(grid) {}

 protected:
  void ActiveChanged() override;
  void LayoutChanged() override;
  void DataSetChanged() override;
  void DataSetScrolled(int distance) override;
  void RowsArrived() override;
  void RecordChanged(data::TField* field) override;
  void EditingChanged() override;

 private:
  TDBGrid& grid_;
};

}  // namespace controls
