#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "FieldTypes.h"
#include "PendingRecord.h"
#include "core/Component.h"
#include "db/api/Cursor.h"

namespace data {

class RowKey;
class TDataSource;
class TField;

// The record-set model the windows work on: a state, a current record among the rows, the
// beginning and end flags, moves and changes, and notices of every change to the bound controls
// through the data sources bound to it.
//
// Bof and Eof follow the last move: opening and First set Bof; Last sets Eof; a move that finds
// no further record in its direction sets the flag of that end instead of moving; a move that can
// go ahead clears both; on an empty data set both stay set.
//
// The rows stay in the cursor; a move only changes an index, and a field reads its value from the
// cursor when asked, so every operation costs the same on a table of any size.
//
// A large table opens with its first rows while the rest are fetched in the background; they are
// added after the others when taken (TakeArrivedRows), never moving the current record. What
// needs rows not yet fetched waits for them: Last, RecordCount and a move past the rows there are.
// Refresh does not wait: when the current record is not among the first rows, it becomes current
// again once its row arrives, unless the user has moved on meanwhile. Eof is set only once every
// row is in.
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
  // Re-reads every row; the current record stays current when it is still there (found by its
  // key), otherwise the record now at its position does.
  void Refresh();
  // Rows of the table are still being fetched in the background, or still to be taken in.
  bool FetchingRows() const;
  // Adds the rows fetched since the last call after the others and tells the bound controls;
  // then throws, once, the failure that ended the fetch early (the rows fetched stay).
  void TakeArrivedRows();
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
  // The values of a display row have come (a row counted before its values may not have yet).
  bool DisplayRowPresent(int displayRow) const;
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
  // The rows of the command or table, freshly fetched; throws when they cannot be had.
  virtual std::unique_ptr<db::Cursor> OpenCursor() = 0;
  // "<Name>: <message>", as the data set's own messages read.
  QString prefixed(const QString& message) const;
  void Notification(core::TComponent* gone) override;

  TDataSetState state_ = TDataSetState::dsInactive;
  bool bof_ = true;
  bool eof_ = true;
  std::vector<TField*> fields_;            // in the order of the definition; owned by the window
  std::vector<TDataSource*> dataSources_;  // not owned

 private:
  friend class TField;

  // What TField reads and writes.
  QVariant fieldValue(const TField& field) const;
  QVariant fieldValueAt(const TField& field, int displayRow) const;
  void setFieldValue(TField& field, const QVariant& value);
  bool fieldModified(const TField& field) const;

  int rowCount() const;
  // Waits until the data set holds `rows` rows or every row is in.
  void fetchRowsUntil(int rows);
  void rowsAdded(int arrived);
  // Makes the record Refresh kept current again once its row has arrived (or, when it is gone,
  // the record now at its place once every row is in).
  void settleRefreshedRecord();
  bool editing() const;
  QVariant cellValue(const TField& field, int row) const;
  void bindFields(const db::Cursor& cursor);
  void unbindFields();
  void checkActive() const;
  void checkCanModify() const;
  void leaveEditing();  // drops the pending change and returns to browse state
  std::vector<db::ColumnValue> changedColumnValues() const;

  // Notices to every data source bound to this data set.
  template <typename Notice>
  void notify(Notice notice);
  void checkInvariants() const;

  std::unique_ptr<db::Cursor> cursor_;  // the rows while open; nullptr while closed
  int currentRow_ = -1;                 // cursor row of the current record; -1 when there is none
  int insertPosition_ = -1;  // display row of the pending new record; -1 unless inserting
  PendingRecord pending_;    // values assigned since Edit or Insert; empty in browse state
  // The current record at a Refresh whose row had not arrived by its end; dropped by any move.
  struct AwaitedRecord;
  std::unique_ptr<AwaitedRecord> awaited_;
};

}  // namespace data
