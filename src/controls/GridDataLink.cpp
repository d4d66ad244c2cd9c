/*
 * Sorts the data set's notices into three grid calls: activity and layout go to columnsChanged,
 * arriving rows to rowsArrived, the rest to rowsChanged without distance or field.
 */
#include "GridDataLink.h"

#include "DBGrid.h"

namespace controls {

void GridDataLink::ActiveChanged() {
  grid_.columnsChanged();
}

void GridDataLink::LayoutChanged() {
  grid_.columnsChanged();
}

void GridDataLink::DataSetChanged() {
  grid_.rowsChanged();
}

void GridDataLink::DataSetScrolled(int distance) {
  grid_.rowsChanged();
}

void GridDataLink::RowsArrived() {
  grid_.rowsArrived();
}

void GridDataLink::RecordChanged(data::TField* field) {
  grid_.rowsChanged();
}

void GridDataLink::EditingChanged() {
  grid_.rowsChanged();
}

}  // namespace controls
