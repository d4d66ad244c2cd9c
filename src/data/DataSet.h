#pragma once

#include <QString>
#include <vector>

#include "FieldTypes.h"
#include "core/Component.h"

namespace data {

class TDataSource;
class TField;

// The record-set model the windows work on: a state, a current record among the rows, the
// beginning and end flags, moves and changes, and notices of every change to the bound controls
// through the data sources bound to it.
//
// Bof and Eof follow the last move: opening and First set Bof; Last sets Eof; a move that finds
// no further record in its direction sets the flag of that end instead of moving; a move that can
// go ahead clears both; on an empty data set both stay set.
class TDataSet : public core::TComponent {
 public:
  explicit TDataSet(core::TComponent* owner);
  ~TDataSet() override;

  // Opening an open data set does nothing; a failure leaves it closed and passes on.
  void Open();
  // Discards a pending change, unbinds the fields and releases the rows.
  void Close();
  bool Active() const { return state_ != TDataSetState::dsInactive; }
  void SetActive(bool active);
  TDataSetState State() const { return state_; }

  void First();
  void Prior();
  void Next();
  void Last();
  // Moves by a signed number of records, stopping at either end; returns the distance moved.
  int MoveBy(int distance);

  // Each move, Insert and Refresh first ends a pending change (CheckBrowseMode).
  void Insert();  // a new, empty record before the current one, in insert state
  void Edit();    // edit state; on a data set without records, Insert
  void Post();
  void Cancel();
  void Delete();  // in insert state only discards the new record
  void Refresh();
  // Ends a pending change: posts it when a field changed, cancels it otherwise.
  void CheckBrowseMode();
  // Asks the bound controls to hand over text typed but not yet written to a field.
  void UpdateRecord();

  bool Bof() const { return bof_; }
  bool Eof() const { return eof_; }
  bool IsEmpty() const;
  bool CanModify() const;
  bool Modified() const;
  // 1-based number of the current record among RecordCount(); 0 when there is none (and while a
  // new record is pending).
  int RecNo() const;
  int RecordCount() const;

  // The rows a grid shows: the records, and the pending new record while inserting.
  int DisplayRowCount() const;
  // The current record's place among those rows; -1 when there is none.
  int CurrentDisplayRow() const;

  int FieldCount() const { return static_cast<int>(fields_.size()); }
  TField* Fields(int index) const { return fields_.at(index); }
  // Letter case ignored; nullptr when none matches.
  TField* FindField(const QString& fieldName) const;
  // Letter case ignored; fails with "<data set>: Field '<name>' not found".
  TField* FieldByName(const QString& fieldName) const;

  // Called by TField and TDataSource as they attach and detach.
  void AddField(TField* field);
  void RemoveField(TField* field);
  void AddDataSource(TDataSource* dataSource);
  void RemoveDataSource(TDataSource* dataSource);

 protected:
  TDataSetState state_ = TDataSetState::dsInactive;
  bool bof_ = true;
  bool eof_ = true;
  std::vector<TField*> fields_;            // in the order of the definition; owned by the window
  std::vector<TDataSource*> dataSources_;  // not owned
};

}  // namespace data
