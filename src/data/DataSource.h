#pragma once

#include <algorithm>
#include <vector>

#include "core/Component.h"

namespace data {

class TDataSet;
class TDataSource;
class TField;

// A bound control's tie to a data source. The data set tells every link of every data source bound
// to it about each change; a control overrides the notices it cares about.
class TDataLink {
 public:
  TDataLink() = default;
  virtual ~TDataLink();
  TDataLink(const TDataLink&) = delete;
  TDataLink& operator=(const TDataLink&) = delete;

  TDataSource* DataSource() const { return dataSource_; }
  void SetDataSource(TDataSource* dataSource);
  TDataSet* DataSet() const;  // nullptr without a data source
  // The data source is enabled and its data set is open.
  bool Active() const;
  // The data set is in edit or insert state.
  bool Editing() const;
  // Asks for the edit state on the control's behalf: only when the data source's AutoEdit allows
  // it. Returns Editing() afterwards.
  bool Edit();

 protected:
  friend class TDataSource;
  virtual void ActiveChanged() {}  // opened or closed (or the source changed)
  virtual void DataSetChanged() {
  }  // rows or their order changed: open, refresh, insert, delete, post
  virtual void DataSetScrolled(int distance) {}  // the current record moved by `distance`
  virtual void RowsArrived() {}  // rows fetched in the background were added after the others
  virtual void RecordChanged(TField* field) {
  }                                 // a value of the current record changed; nullptr: all of them
  virtual void EditingChanged() {}  // entered or left edit or insert state
  virtual void LayoutChanged() {}   // fields added, removed or shown differently
  virtual void UpdateData() {}      // write any text typed but not yet given to the field

 private:
  TDataSource* dataSource_ = nullptr;
};

// Connects bound controls to a data set.
class TDataSource : public core::TComponent {
 public:
  explicit TDataSource(core::TComponent* owner);
  ~TDataSource() override;

  static const core::PropertyTable& Properties();  // DataSet, AutoEdit, Enabled
  const core::PropertyTable& properties() const override { return Properties(); }

  TDataSet* DataSet() const { return dataSet_; }
  void SetDataSet(TDataSet* dataSet);
  bool AutoEdit() const { return autoEdit_; }
  void SetAutoEdit(bool autoEdit) { autoEdit_ = autoEdit; }
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);

  // Called by the data set: passes a notice on to every link.
  void NotifyActiveChanged();
  void NotifyDataSetChanged();
  void NotifyDataSetScrolled(int distance);
  void NotifyRowsArrived();
  void NotifyRecordChanged(TField* field);
  void NotifyEditingChanged();
  void NotifyLayoutChanged();
  void NotifyUpdateData();

 protected:
  void Notification(core::TComponent* gone) override;

 private:
  friend class TDataLink;
  void addLink(TDataLink* link);
  void removeLink(TDataLink* link);
  // Tells every link; a link that detaches meanwhile (its control destroyed) is not told after.
  template <typename Notice>
  void forEachLink(Notice notice) {
    const std::vector<TDataLink*> links = links_;
    for (TDataLink* link : links) {
      if (std::find(links_.begin(), links_.end(), link) != links_.end()) notice(*link);
    }
  }

  TDataSet* dataSet_ = nullptr;
  bool autoEdit_ = true;
  bool enabled_ = true;
  std::vector<TDataLink*> links_;  // not owned
};

}  // namespace data
