/*
 * Carries notices from a data set to the links of bound controls, and edit requests from the links
 * back to it. A link and its source point at each other, so attaching, detaching and destruction
 * on either side update both. Notices of content, scrolling and editing stop while the source is
 * disabled; ActiveChanged still goes out, because links must learn of the disabling itself.
 */
#include "DataSource.h"

#include <algorithm>

#include "DataSet.h"

namespace data {

// ---- TDataLink ----

TDataLink::~TDataLink() {
  if (dataSource_) dataSource_->removeLink(this);
}

void TDataLink::SetDataSource(TDataSource* dataSource) {
  if (dataSource == dataSource_) return;
  if (dataSource_) dataSource_->removeLink(this);
  dataSource_ = dataSource;
  if (dataSource_) dataSource_->addLink(this);
  // Sent only after both ends are updated, so a control that asks Active() here gets the answer
  // for the new source, or false when there is none.
  ActiveChanged();
}

TDataSet* TDataLink::DataSet() const {
  return dataSource_ ? dataSource_->DataSet() : nullptr;
}

bool TDataLink::Active() const {
  return dataSource_ && dataSource_->Enabled() && DataSet() && DataSet()->Active();
}

bool TDataLink::Editing() const {
  if (!Active()) return false;
  // Active() has already established that the source and its data set exist.
  const TDataSetState state = DataSet()->State();
  return state == TDataSetState::dsEdit || state == TDataSetState::dsInsert;
}

bool TDataLink::Edit() {
  if (Active() && !Editing() && dataSource_->AutoEdit()) DataSet()->Edit();
  // Asks the state again, because the edit may have been refused by AutoEdit or, on a data set
  // without records, become an insert.
  return Editing();
}

// ---- TDataSource ----

TDataSource::TDataSource(core::TComponent* owner) : core::TComponent(owner) {}

TDataSource::~TDataSource() {
  SetDataSet(nullptr);
  // Emptying the list and clearing each link's pointer keeps a link that outlives the source from
  // calling removeLink on it later.
  const std::vector<TDataLink*> links = std::move(links_);
  for (TDataLink* link : links) {
    link->dataSource_ = nullptr;
    link->ActiveChanged();
  }
}

const core::PropertyTable& TDataSource::Properties() {
  static const core::PropertyTable table = [] {
    core::PropertyTable properties(&core::TComponent::Properties());
    properties
        .reference<TDataSource, TDataSet>(
            "DataSet", [](TDataSource& source, TDataSet* dataSet) { source.SetDataSet(dataSet); })
        .value<TDataSource>("AutoEdit",
                            [](TDataSource& source, const core::PropertyValue& value) {
                              source.SetAutoEdit(value.toBool());
                            })
        .value<TDataSource>("Enabled", [](TDataSource& source, const core::PropertyValue& value) {
          source.SetEnabled(value.toBool());
        });
    return properties;
  }();
  return table;
}

void TDataSource::SetDataSet(TDataSet* dataSet) {
  if (dataSet == dataSet_) return;
  if (dataSet_) dataSet_->RemoveDataSource(this);
  dataSet_ = dataSet;
  if (dataSet_) {
    dataSet_->AddDataSource(this);
    // Asks to be told when the data set is destroyed, so that Notification can clear the pointer.
    FreeNotification(dataSet_);
  }
  NotifyActiveChanged();
}

void TDataSource::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  // Links see the data set as closed while the source is disabled.
  forEachLink([](TDataLink& link) { link.ActiveChanged(); });
}

void TDataSource::Notification(core::TComponent* gone) {
  // Other components may be reported too; only the current data set matters.
  if (gone != dataSet_) return;
  // Cleared directly rather than through SetDataSet, which would call RemoveDataSource on the
  // departing data set.
  dataSet_ = nullptr;
  NotifyActiveChanged();
}

void TDataSource::NotifyActiveChanged() {
  forEachLink([](TDataLink& link) { link.ActiveChanged(); });
}

void TDataSource::NotifyDataSetChanged() {
  if (enabled_) forEachLink([](TDataLink& link) { link.DataSetChanged(); });
}

void TDataSource::NotifyRowsArrived() {
  if (enabled_) forEachLink([](TDataLink& link) { link.RowsArrived(); });
}

void TDataSource::NotifyDataSetScrolled(int distance) {
  if (enabled_) forEachLink([distance](TDataLink& link) { link.DataSetScrolled(distance); });
}

void TDataSource::NotifyRecordChanged(TField* field) {
  if (enabled_) forEachLink([field](TDataLink& link) { link.RecordChanged(field); });
}

void TDataSource::NotifyEditingChanged() {
  if (enabled_) forEachLink([](TDataLink& link) { link.EditingChanged(); });
}

void TDataSource::NotifyLayoutChanged() {
  if (enabled_) forEachLink([](TDataLink& link) { link.LayoutChanged(); });
}

void TDataSource::NotifyUpdateData() {
  if (enabled_) forEachLink([](TDataLink& link) { link.UpdateData(); });
}

void TDataSource::addLink(TDataLink* link) {
  // A link listed twice would receive each notice twice.
  if (std::find(links_.begin(), links_.end(), link) == links_.end()) links_.push_back(link);
}

void TDataSource::removeLink(TDataLink* link) {
  links_.erase(std::remove(links_.begin(), links_.end(), link), links_.end());
}

}  // namespace data
