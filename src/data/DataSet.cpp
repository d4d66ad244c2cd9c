/*
 * Moves a current record over the rows of a db::Cursor, buffers edits to it and tells the attached
 * data sources what changed. Open gets the cursor from OpenCursor and ties the fields to its
 * columns; stored values are then read through that cursor, while entered ones wait in pending_
 * until Post writes them. Rows can go on arriving after Open, and they join the count through
 * TakeArrivedRows or when a move needs them. An open edit is posted or cancelled before the
 * current record moves on request. currentRow_, bof_, eof_ and state_ must agree whenever a method
 * ends, which checkInvariants asserts in debug builds.
 */
#include "DataSet.h"

#include <algorithm>
#include <cassert>
#include <limits>
#include <optional>

#include "DataMessages.h"
#include "DataSource.h"
#include "DatabaseError.h"
#include "Field.h"
#include "FieldBinding.h"
#include "RowKey.h"

namespace data {

// The record that was current before a Refresh, sought by key while the refreshed rows are still
// arriving.
struct TDataSet::AwaitedRecord {
  RowKey key;
  int place;       // its row before the Refresh
  int lookedUpTo;  // the rows already looked through
};

TDataSet::TDataSet(core::TComponent* owner) : core::TComponent(owner) {}

TDataSet::~TDataSet() {
  // Data sources still attached hear of the closing here, while the members they may read are
  // still alive.
  Close();
  // The fields and data sources outlive nothing of ours: they are told through Notification.
}

// ---- opening and closing ----

void TDataSet::Open() {
  if (Active()) return;
  // Both steps that can throw come before cursor_ and state_ are set, so a failed open leaves the
  // data set closed.
  std::unique_ptr<db::Cursor> cursor = OpenCursor();
  bindFields(*cursor);
  cursor_ = std::move(cursor);
  state_ = TDataSetState::dsBrowse;
  // Without rows the current row is -1 and both flags are set. With rows only bof_ is set, even
  // for a single row: eof_ waits for a move past the end.
  currentRow_ = rowCount() > 0 ? 0 : -1;
  bof_ = true;
  eof_ = currentRow_ < 0;
  notify([](TDataSource& source) { source.NotifyActiveChanged(); });
  checkInvariants();
}

void TDataSet::Close() {
  if (!Active()) return;
  // Values entered but not posted are dropped, not written.
  pending_.clear();
  insertPosition_ = -1;
  awaited_.reset();
  // The cursor and the bindings go before the notice, so that a source reading back finds the data
  // set closed and gets null values.
  cursor_.reset();
  unbindFields();
  state_ = TDataSetState::dsInactive;
  currentRow_ = -1;
  bof_ = true;
  eof_ = true;
  notify([](TDataSource& source) { source.NotifyActiveChanged(); });
  checkInvariants();
}

void TDataSet::SetActive(bool active) {
  if (active)
    Open();
  else
    Close();
}

void TDataSet::bindFields(const db::Cursor& cursor) {
  const std::vector<db::ColumnDescription>& columns = cursor.columns();
  // Every field must find a column of its name, in any letter case, with a type it accepts;
  // columns without a field are ignored. One failure unbinds the fields already done, so that no
  // binding outlives a failed open.
  for (TField* field : fields_) {
    auto column = std::find_if(columns.begin(), columns.end(), [field](const auto& description) {
      return description.name.compare(field->FieldName(), Qt::CaseInsensitive) == 0;
    });
    if (column == columns.end()) {
      unbindFields();
      throw EDatabaseError(prefixed(FieldNotFoundMessage(field->FieldName())));
    }
    if (!FieldAcceptsColumn(field->DataType(), column->type)) {
      unbindFields();
      throw EDatabaseError(prefixed(TypeMismatchMessage(
          column->name, FieldTypeName(field->DataType()), db::ColumnTypeName(column->type))));
    }
    // This index is also the key of pending_, so stored and entered values of a field are found by
    // the same number.
    field->columnIndex_ = static_cast<int>(column - columns.begin());
    field->columnType_ = column->type;
  }
}

void TDataSet::unbindFields() {
  for (TField* field : fields_) {
    // With -1 fieldValue gives null and setFieldValue refuses the field.
    field->columnIndex_ = -1;
    field->columnType_ = db::ColumnType::Unknown;
  }
}

// ---- moves ----

void TDataSet::First() {
  checkActive();
  // Settles an open edit first. When Post throws, the exception leaves from here and the current
  // record does not move.
  CheckBrowseMode();
  // A move asked for overrides the record Refresh was looking for; otherwise rows arriving later
  // would pull the current record away again.
  awaited_.reset();
  const int before = currentRow_;
  currentRow_ = rowCount() > 0 ? 0 : -1;
  bof_ = true;
  eof_ = currentRow_ < 0;
  const int distance = currentRow_ - before;
  notify([distance](TDataSource& source) { source.NotifyDataSetScrolled(distance); });
  checkInvariants();
}

void TDataSet::Last() {
  checkActive();
  CheckBrowseMode();
  awaited_.reset();
  fetchRowsUntil(std::numeric_limits<int>::max());
  cursor_->waitForRow(rowCount() - 1);
  // Read only after the fetch, because rowsAdded may have moved currentRow_ from -1 to 0, and the
  // distance must start from what the sources were last told.
  const int before = currentRow_;
  currentRow_ = rowCount() - 1;
  eof_ = true;
  bof_ = currentRow_ < 0;
  const int distance = currentRow_ - before;
  notify([distance](TDataSource& source) { source.NotifyDataSetScrolled(distance); });
  checkInvariants();
}

void TDataSet::Next() {
  MoveBy(1);
}

void TDataSet::Prior() {
  MoveBy(-1);
}

int TDataSet::MoveBy(int distance) {
  checkActive();
  CheckBrowseMode();
  awaited_.reset();
  // An empty data set has both flags set, so every distance ends here, before the target could be
  // clamped to a last row of -1.
  if (distance == 0 || (distance > 0 && eof_) || (distance < 0 && bof_)) return 0;
  if (distance > 0 && cursor_->arriving()) {
    // A number of rows, not an index: going from row 99 by 1 lands on row 100, which needs 101
    // rows.
    const qint64 wanted = static_cast<qint64>(currentRow_) + distance + 1;
    if (wanted > rowCount()) {
      fetchRowsUntil(static_cast<int>(std::min<qint64>(wanted, std::numeric_limits<int>::max())));
    }
  }
  bof_ = false;
  eof_ = false;
  const int last = rowCount() - 1;
  // 64 bits: a distance of INT_MAX from any row must not overflow.
  qint64 target = static_cast<qint64>(currentRow_) + distance;
  // Only a move past the end sets eof_; landing on the last row does not. With ten rows, a move of
  // 5 from row 7 aims at 12, stops at 9 and returns 2; a further Next from row 9 stays there, sets
  // eof_ and returns 0.
  if (target > last) {
    target = last;
    eof_ = true;
  } else if (target < 0) {
    target = 0;
    bof_ = true;
  }
  // The record's values first: a row counted at once may not have come yet.
  cursor_->waitForRow(static_cast<int>(target));
  const int moved = static_cast<int>(target) - currentRow_;
  currentRow_ = static_cast<int>(target);
  notify([moved](TDataSource& source) { source.NotifyDataSetScrolled(moved); });
  checkInvariants();
  return moved;
}

// ---- changes ----

void TDataSet::Insert() {
  checkActive();
  CheckBrowseMode();
  checkCanModify();
  awaited_.reset();
  // The new record is shown in front of the current one, or at 0 when there are no rows.
  // currentRow_ keeps its value, so Cancel returns to the earlier record.
  insertPosition_ = std::max(currentRow_, 0);
  pending_.clear();
  state_ = TDataSetState::dsInsert;
  notify([](TDataSource& source) { source.NotifyEditingChanged(); });
  notify([](TDataSource& source) { source.NotifyDataSetChanged(); });
  checkInvariants();
}

void TDataSet::Edit() {
  checkActive();
  if (editing()) return;
  // There is no record to edit, so editing an empty data set starts a new one.
  if (rowCount() == 0) {
    Insert();
    return;
  }
  checkCanModify();
  // The edit belongs to currentRow_, which an awaited record would move once its row arrived.
  awaited_.reset();
  pending_.clear();
  state_ = TDataSetState::dsEdit;
  notify([](TDataSource& source) { source.NotifyEditingChanged(); });
  checkInvariants();
}

void TDataSet::Post() {
  checkActive();
  // Comes before the changes are collected, so that values assigned during this notice are written
  // too.
  UpdateRecord();
  if (!editing()) return;
  // A refusal by the database leaves the state and the values entered, for the user to correct.
  const std::vector<db::ColumnValue> changes = changedColumnValues();
  // A new record is written even when no value was entered; an edit without changes does not reach
  // the database.
  if (state_ == TDataSetState::dsInsert) {
    cursor_->insertRow(insertPosition_, changes);
    currentRow_ = insertPosition_;
    // With eof_ set on row 4 of five, the new record takes row 4 and the old last one becomes row
    // 5, so a kept eof_ would be wrong.
    bof_ = false;
    eof_ = false;
  } else if (!changes.empty()) {
    cursor_->updateRow(currentRow_, changes);
  }
  leaveEditing();
  notify([](TDataSource& source) { source.NotifyDataSetChanged(); });
  checkInvariants();
}

void TDataSet::Cancel() {
  if (!editing()) return;
  leaveEditing();
  notify([](TDataSource& source) { source.NotifyDataSetChanged(); });
  checkInvariants();
}

void TDataSet::Delete() {
  checkActive();
  // A new record is not in the cursor yet, so dropping it is all there is to delete.
  if (state_ == TDataSetState::dsInsert) {
    Cancel();
    return;
  }
  if (rowCount() == 0) throw EDatabaseError(prefixed(EmptyDataSetMessage()));
  checkCanModify();
  awaited_.reset();
  // The entered values belong to the row about to go and must not pass to the one that takes its
  // place.
  if (editing()) leaveEditing();
  cursor_->deleteRow(currentRow_);
  const int rows = rowCount();
  // The next record takes the deleted one's place; after the last, the one before it.
  currentRow_ = std::min(currentRow_, rows - 1);
  // When the only row goes, min(0, -1) has made currentRow_ -1, and an empty data set needs both
  // flags set.
  bof_ = rows == 0;
  eof_ = rows == 0;
  notify([](TDataSource& source) { source.NotifyDataSetChanged(); });
  checkInvariants();
}

void TDataSet::Refresh() {
  checkActive();
  CheckBrowseMode();
  awaited_.reset();
  // The key has to be read before the cursor refreshes, while currentRow_ still points at the old
  // record.
  const std::optional<RowKey> currentKey =
      currentRow_ >= 0 ? std::optional<RowKey>(RowKey(*cursor_, currentRow_)) : std::nullopt;
  const int place = currentRow_;
  cursor_->refresh();
  const int found = currentKey ? currentKey->findIn(*cursor_) : -1;
  const int rows = rowCount();
  if (rows == 0) {
    currentRow_ = -1;
    bof_ = true;
    eof_ = true;
  } else {
    // The data set was empty and now has rows: the clamp below makes row 0 current.
    if (currentRow_ < 0) bof_ = true;
    // The same record when it is still there, wherever others' changes moved it; otherwise the
    // one now at its place.
    currentRow_ = found >= 0 ? found : std::clamp(currentRow_, 0, rows - 1);
    cursor_->waitForRow(currentRow_);
    bof_ = bof_ && currentRow_ == 0;
    // While rows are still arriving, the last row present need not be the last one of all.
    eof_ = eof_ && currentRow_ == rows - 1 && !cursor_->arriving();
  }
  // Not among the first rows: the first rows are shown now, the record once its row has come.
  if (currentKey && found < 0 && cursor_->arriving()) {
    // Until the record turns up, the row at its old place stays current, or the last one present:
    // for place 500 with 100 rows here, that is row 99. Those 100 rows have been searched already,
    // so the next search starts at 100.
    awaited_ = std::make_unique<AwaitedRecord>(AwaitedRecord{*currentKey, place, rows});
  }
  notify([](TDataSource& source) { source.NotifyDataSetChanged(); });
  checkInvariants();
}

bool TDataSet::FetchingRows() const {
  // A record Refresh kept is still to be settled, also once the last row has come.
  return Active() && (cursor_->arriving() || awaited_);
}

void TDataSet::TakeArrivedRows() {
  if (!Active()) return;
  // Rows come first, then the awaited record, which is sought among them.
  rowsAdded(cursor_->takeArrivedRows());
  settleRefreshedRecord();
  // Thrown last, so that the rows which came before the failure are already taken in and shown.
  cursor_->throwFetchFailure();
}

void TDataSet::fetchRowsUntil(int rows) {
  const int before = rowCount();
  // The fetch may end with fewer rows than asked for, so callers read rowCount() again afterwards.
  cursor_->fetchUntil(rows);
  rowsAdded(rowCount() - before);
  settleRefreshedRecord();
}

void TDataSet::rowsAdded(int arrived) {
  if (arrived <= 0) return;
  if (currentRow_ < 0) {  // every row taken before was deleted: the first to come is current
    currentRow_ = 0;
    bof_ = true;
    eof_ = false;
  }
  notify([](TDataSource& source) { source.NotifyRowsArrived(); });
  checkInvariants();
}

void TDataSet::settleRefreshedRecord() {
  if (!awaited_) return;
  const int rows = rowCount();
  // Each call searches only the rows added since the last one, so no row is compared twice however
  // many batches come.
  const int found = awaited_->key.findIn(*cursor_, awaited_->lookedUpTo);
  awaited_->lookedUpTo = rows;
  if (found < 0 && cursor_->arriving()) return;
  // Gone since: the record now at its place, as when every row came at once.
  const int target = found >= 0 ? found : std::clamp(awaited_->place, 0, std::max(rows - 1, 0));
  // Cleared before the notice, so that a source calling back in does not settle the same record
  // twice.
  awaited_.reset();
  if (rows == 0 || target == currentRow_) return;
  const int distance = target - currentRow_;
  currentRow_ = target;
  bof_ = false;
  eof_ = false;
  notify([distance](TDataSource& source) { source.NotifyDataSetScrolled(distance); });
  checkInvariants();
}

void TDataSet::CheckBrowseMode() {
  if (!editing()) return;
  // Modified looks at pending_, so the controls' last input has to be asked for first. An edit or
  // new record in which nothing was assigned is then cancelled, not stored.
  UpdateRecord();
  if (Modified())
    Post();
  else
    Cancel();
}

void TDataSet::UpdateRecord() {
  if (!editing()) return;
  notify([](TDataSource& source) { source.NotifyUpdateData(); });
}

void TDataSet::leaveEditing() {
  // State, values and position change together before the first notice. Post, Cancel and Delete
  // each follow with NotifyDataSetChanged, since the rows shown may differ as well.
  pending_.clear();
  insertPosition_ = -1;
  state_ = TDataSetState::dsBrowse;
  notify([](TDataSource& source) { source.NotifyEditingChanged(); });
}

std::vector<db::ColumnValue> TDataSet::changedColumnValues() const {
  const std::vector<db::ColumnDescription>& columns = cursor_->columns();
  std::vector<db::ColumnValue> changes;
  for (const auto& [column, value] : pending_.values()) {
    const db::ColumnDescription& description = columns.at(column);
    // A value for a column the database cannot update is left out of the write; the other columns
    // still go.
    if (!description.updatable) continue;
    auto field = std::find_if(
        fields_.begin(), fields_.end(),
        [wanted = column](const TField* candidate) { return candidate->columnIndex_ == wanted; });
    if (field == fields_.end()) continue;  // its field is gone; nothing can say how to write it
    // Null is the same for every column type, so the field is asked to convert real values only.
    QVariant columnValue =
        value.isNull() ? QVariant() : (*field)->columnValueOf(value, description.type);
    changes.emplace_back(column, std::move(columnValue));
  }
  return changes;
}

// ---- what the windows read ----

bool TDataSet::IsEmpty() const {
  if (!Active()) return true;
  // The record being entered counts, even when the cursor has no rows.
  if (state_ == TDataSetState::dsInsert) return false;
  return rowCount() == 0;
}

bool TDataSet::CanModify() const {
  return Active() && cursor_->canModify();
}

bool TDataSet::Modified() const {
  return editing() && !pending_.empty();
}

int TDataSet::RecNo() const {
  // Numbers start at 1; 0 stands for closed, for a new record and, as -1 + 1, for no rows.
  if (!Active() || state_ == TDataSetState::dsInsert) return 0;
  return currentRow_ + 1;
}

int TDataSet::RecordCount() const {
  // Counting waits until every row is counted (the fetch has ended, or counted its rows at once),
  // but takes none: the records, the current one and what the controls were told all stay as they
  // were until the rows are taken in.
  if (!Active()) return rowCount();
  return cursor_->countEveryRow();
}

int TDataSet::DisplayRowCount() const {
  if (!Active()) return 0;
  // Display rows are the cursor's rows plus the unposted new record, which takes a row of its own.
  return rowCount() + (state_ == TDataSetState::dsInsert ? 1 : 0);
}

int TDataSet::CurrentDisplayRow() const {
  if (state_ == TDataSetState::dsInsert) return insertPosition_;
  return currentRow_;
}

TField* TDataSet::FindField(const QString& fieldName) const {
  for (TField* field : fields_) {
    if (field->FieldName().compare(fieldName, Qt::CaseInsensitive) == 0) return field;
  }
  return nullptr;
}

TField* TDataSet::FieldByName(const QString& fieldName) const {
  TField* field = FindField(fieldName);
  // For names that must exist; FindField returns nullptr instead.
  if (!field) throw EDatabaseError(prefixed(FieldNotFoundMessage(fieldName)));
  return field;
}

// ---- field values ----

QVariant TDataSet::fieldValue(const TField& field) const {
  if (!Active() || field.columnIndex_ < 0) return {};
  if (editing()) {
    // find gives a pointer, so an assigned null is told apart from a column nobody assigned, which
    // falls through to the stored value.
    if (const QVariant* assigned = pending_.find(field.columnIndex_)) return *assigned;
    // currentRow_ still points at the record the new one was put in front of; without this line
    // its values would show in the new record.
    if (state_ == TDataSetState::dsInsert) return {};
  }
  if (currentRow_ < 0) return {};
  return cellValue(field, currentRow_);
}

bool TDataSet::DisplayRowPresent(int displayRow) const {
  // Rows that do not exist count as present, as there is nothing to wait for.
  if (!Active() || displayRow < 0) return true;
  int row = displayRow;
  if (state_ == TDataSetState::dsInsert) {
    if (displayRow == insertPosition_) return true;
    // Rows below the new record are shown one lower than the cursor has them: with the new one at
    // 2, display row 1 is row 1 and display row 3 is row 2.
    if (displayRow > insertPosition_) --row;
  }
  return row >= rowCount() || cursor_->rowPresent(row);
}

QVariant TDataSet::fieldValueAt(const TField& field, int displayRow) const {
  if (!Active() || field.columnIndex_ < 0 || displayRow < 0) return {};
  int row = displayRow;
  if (state_ == TDataSetState::dsInsert) {
    // The record being entered or edited goes through fieldValue, so that its unposted values show
    // in place of the stored ones.
    if (displayRow == insertPosition_) return fieldValue(field);
    if (displayRow > insertPosition_) --row;
  } else if (state_ == TDataSetState::dsEdit && row == currentRow_) {
    return fieldValue(field);
  }
  if (row >= rowCount()) return {};
  return cellValue(field, row);
}

QVariant TDataSet::cellValue(const TField& field, int row) const {
  const db::CellValue cell = cursor_->value(row, field.columnIndex_);
  if (cell.isNull()) return {};
  return field.valueFromCell(cell, field.columnType_);
}

void TDataSet::setFieldValue(TField& field, const QVariant& value) {
  checkActive();
  if (!editing()) throw EDatabaseError(prefixed(NotEditingMessage()));
  // A field attached after opening has no column until the next open.
  if (field.columnIndex_ < 0)
    throw EDatabaseError(prefixed(FieldNotFoundMessage(field.FieldName())));
  if (field.ReadOnly())
    throw EDatabaseError(PrefixedMessage(field.Name(), FieldReadOnlyMessage(field.DisplayName())));
  // Only the buffer changes; the cursor keeps the stored value until Post, which is why Cancel has
  // nothing to undo there.
  pending_.set(field.columnIndex_, value);
  TField* changed = &field;
  notify([changed](TDataSource& source) { source.NotifyRecordChanged(changed); });
  checkInvariants();
}

bool TDataSet::fieldModified(const TField& field) const {
  return editing() && pending_.find(field.columnIndex_) != nullptr;
}

// ---- attachments ----

void TDataSet::AddField(TField* field) {
  if (std::find(fields_.begin(), fields_.end(), field) != fields_.end()) return;
  fields_.push_back(field);
  // Has Notification called when the field is destroyed, so that fields_ keeps no dangling
  // pointer.
  FreeNotification(field);
  if (Active()) notify([](TDataSource& source) { source.NotifyLayoutChanged(); });
}

void TDataSet::RemoveField(TField* field) {
  auto found = std::find(fields_.begin(), fields_.end(), field);
  if (found == fields_.end()) return;
  fields_.erase(found);
  if (Active()) notify([](TDataSource& source) { source.NotifyLayoutChanged(); });
}

void TDataSet::AddDataSource(TDataSource* dataSource) {
  if (std::find(dataSources_.begin(), dataSources_.end(), dataSource) != dataSources_.end()) return;
  dataSources_.push_back(dataSource);
  FreeNotification(dataSource);
}

void TDataSet::RemoveDataSource(TDataSource* dataSource) {
  dataSources_.erase(std::remove(dataSources_.begin(), dataSources_.end(), dataSource),
                     dataSources_.end());
}

void TDataSet::Notification(core::TComponent* gone) {
  // Only the pointer is compared: `gone` is already half destroyed.
  fields_.erase(std::remove(fields_.begin(), fields_.end(), gone), fields_.end());
  // The component may be of either kind, so both lists are searched; a pointer found in neither
  // changes nothing.
  dataSources_.erase(std::remove(dataSources_.begin(), dataSources_.end(), gone),
                     dataSources_.end());
}

// ---- helpers ----

QString TDataSet::prefixed(const QString& message) const {
  return PrefixedMessage(Name(), message);
}

int TDataSet::rowCount() const {
  // 0 while closed, so that callers need no check of their own.
  return cursor_ ? cursor_->rowCount() : 0;
}

bool TDataSet::editing() const {
  return state_ == TDataSetState::dsEdit || state_ == TDataSetState::dsInsert;
}

void TDataSet::checkActive() const {
  if (!Active()) throw EDatabaseError(prefixed(ClosedDataSetMessage()));
}

void TDataSet::checkCanModify() const {
  if (!CanModify()) throw EDatabaseError(prefixed(ReadOnlyDataSetMessage()));
}

// Passes each attached source to the notice. One attached in the meantime is first told at the
// next notice.
template <typename Notice>
void TDataSet::notify(Notice notice) {
  // A control may detach while it is told; work on a copy.
  const std::vector<TDataSource*> sources = dataSources_;
  for (TDataSource* source : sources) notice(*source);
}

void TDataSet::checkInvariants() const {
#ifndef NDEBUG
  const int rows = rowCount();
  if (!Active()) {
    assert(!cursor_ && currentRow_ == -1 && insertPosition_ == -1 && pending_.empty());
    assert(bof_ && eof_);
    return;
  }
  assert(cursor_);
  // The current record is a real row whenever there are rows.
  assert(rows == 0 ? currentRow_ == -1 : (currentRow_ >= 0 && currentRow_ < rows));
  // The flags agree with the position.
  if (rows == 0) assert(bof_ && eof_);
  // The flags work one way only: bof_ requires row 0, but row 0 does not require bof_, as after a
  // Prior from row 1.
  if (bof_ && rows > 0) assert(currentRow_ == 0);
  if (eof_ && rows > 0) assert(currentRow_ == rows - 1);
  // A pending change exists only while editing, a pending new record only while inserting.
  if (!editing()) assert(pending_.empty());
  assert((state_ == TDataSetState::dsInsert) == (insertPosition_ >= 0));
  // Equality has to pass: a new record in an empty data set has position 0 with 0 rows.
  assert(insertPosition_ <= rows);
  if (state_ == TDataSetState::dsEdit) assert(currentRow_ >= 0);
#endif
}

}  // namespace data
