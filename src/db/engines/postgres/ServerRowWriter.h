#pragma once

#include <limits>
#include <optional>
#include <vector>

#include "ServerChange.h"
#include "ServerResultColumns.h"
#include "ServerSession.h"
#include "ServerStatement.h"
#include "db/api/Cursor.h"
#include "db/cursor/ChangeSql.h"
#include "db/cursor/ChangeWriter.h"
#include "db/store/RowStore.h"

namespace db::postgres {

// Sends one row change to the table behind a result, as one statement committed alone, and once
// the server has taken it applies it to the row store: the row as the server now holds it comes
// back with the change (RETURNING), so a server-numbered key shows at once. A row is found by its
// primary key and guarded by the values this program read of the changed columns (every column
// for a delete); when someone else changed or deleted it, nothing is written and the store is
// unchanged.
//
// A change whose answer is lost is settled with the server's record of its transaction (see
// ServerChange.h): stored, it is applied as if its answer had come; not stored, it fails with a
// message that says so; not knowable yet, it fails saying so, and the next change first asks
// about that transaction, so that posting the same change again never stores it twice.
class ServerRowWriter : public ChangeWriter {
 public:
  ServerRowWriter(SharedSession session, ServerWriteTarget target,
                  std::vector<ServerColumn> columns);

  void update(RowStore& store, int position, const std::vector<ColumnValue>& changed) override;
  void insert(RowStore& store, int position, const std::vector<ColumnValue>& values) override;
  void remove(RowStore& store, int position) override;

 private:
  enum class Kind { Insert, Update, Delete };
  // A change sent, with what its outcome is applied from.
  struct Change {
    Kind kind = Kind::Insert;
    TransactionName transaction;
    std::vector<ColumnValue> values;   // inserted or changed
    std::vector<CellValue> key;        // of the updated or deleted row, as read
    std::shared_ptr<PGresult> answer;  // the change's own answer, when it came
    bool storedNotShown = false;       // stored, but the row could not be read back
    // "SELECT <every column> FROM <table> WHERE" the row holds the change's key and values, to
    // which the transaction's own id is added: the row as the change left it. Empty for a delete.
    ServerStatement ownRow;
    // "SELECT 1 FROM <table> WHERE" the row is as this program read it: its key, and for an update
    // the changed columns' values read. Empty for an insert.
    ServerStatement asRead;
  };
  // What the rows say of a change whose transaction id is committed on a later run of the server.
  enum class RowVerdict { Stored, NotStored, CannotTell };

  Change describe(Kind kind, const RowStore& store, int position,
                  std::vector<ColumnValue> values) const;
  bool sameChange(const Change& earlier, const Change& asked) const;
  // Settles a change left unsettled before `asked`; true when `asked` is that change, found
  // stored and now applied.
  bool settleEarlier(ServerSession& session, RowStore& store, int position, const Change& asked);
  void send(ServerSession& session, RowStore& store, int position, Change change,
            const ServerStatement& statement);
  void applyStored(ServerSession& session, RowStore& store, int position, Change& change);
  // Runs a read that shows a stored change; when it fails, the change stays unsettled and known
  // to be stored.
  template <typename Read>
  auto readStored(Change& change, Read read);
  // Reads the answer that came with a stored change; when its shape is not the one asked for,
  // the change stays unsettled and known to be stored, as readStored() leaves it.
  template <typename Read>
  auto readAnswer(Change& change, Read read);
  [[noreturn]] void keepStoredNotShown(Change& change, const core::EOleException& failure);
  // Holds rows of the table to the result's columns, and to `mostRows`; throws
  // UnexpectedServerAnswer naming `request`.
  bool checkRows(const PGresult* rows, const QString& request,
                 int mostRows = std::numeric_limits<int>::max()) const;
  RowVerdict verdictOfRows(ServerSession& session, Change& change);
  ResultHandle rowWrittenBy(ServerSession& session, const Change& change) const;
  bool anyRowWrittenBy(ServerSession& session, const Change& change) const;
  bool rowStillAsRead(ServerSession& session, const Change& change) const;
  void appendOwnRow(ServerStatement& statement, const RowStore& store, int position, Kind kind,
                    const std::vector<ColumnValue>& values) const;
  void appendEqualTo(ServerStatement& statement, int column, const QVariant& value) const;

  void appendWhere(ServerStatement& statement, const RowStore& store, int position,
                   const std::vector<int>& guardedColumns) const;
  void appendGuard(ServerStatement& statement, const RowStore& store, int position,
                   int column) const;
  ChangeSql<ServerStatement> changeSql() const;
  // Writes the marker of a new value, sent as its column's server type.
  void appendNewValue(ServerStatement& statement, const ColumnValue& value) const;
  void assignReturnedRow(const PGresult* result, RowStore& store, int position) const;
  void appendReturnedRow(const PGresult* result, RowStore& store) const;

  SharedSession session_;
  ServerWriteTarget target_;
  std::vector<ServerColumn> columns_;
  std::optional<Change> unsettled_;  // a change whose outcome is not known yet
};

}  // namespace db::postgres
