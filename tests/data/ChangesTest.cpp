/*
 * Follows edits, inserts and deletes from the fields through the data set to the database, and
 * checks what each leaves in both. Most tests store rows, open the table, change something and
 * then query the database directly, since the table's own rows would not show whether a change was
 * really sent. A successful post returns the data set to browsing; a refused one keeps its state
 * and the values entered until Cancel. The last tests cover what bound controls are told and when
 * they may start an edit.
 */
#include "OrderDataTest.h"
#include "TestHelpers.h"

namespace {

using data::TDataSetState;

// ConflictTest compares this text exactly, for a row that was changed and for one that was
// deleted.
const QString rowChangedMessage = QStringLiteral(
    "Row cannot be located for updating. Some values may have been changed since it was last read");

TEST_P(EngineOrderDataTest, EditOnAnEmptyTableStartsAnInsertThatPostStores) {
  data::TADOTable& table = openOrders();
  table.Edit();
  EXPECT_EQ(table.State(), TDataSetState::dsInsert);
  EXPECT_TRUE(components().orderNumber->IsNull());
  EXPECT_EQ(table.DisplayRowCount(), 1);
  EXPECT_EQ(table.CurrentDisplayRow(), 0);

  // No field was given a value, yet the insert is stored. An edit without a change sends nothing,
  // as EditPostedWithoutAChangeSendsNothing shows, so the two states must not share that shortcut.
  table.Post();
  EXPECT_EQ(table.State(), TDataSetState::dsBrowse);
  EXPECT_EQ(table.RecordCount(), 1);
  EXPECT_EQ(database.number(QStringLiteral("SELECT COUNT(*) FROM 訂貨主檔")), 1);
}

TEST_P(EngineOrderDataTest, InsertThenPostStoresARowNumberedByTheDatabase) {
  addOrders(2);
  data::TADOTable& table = openOrders();
  // Makes the second record current, so that the insert lands between C1 and C2 rather than at the
  // start.
  table.Next();
  table.Insert();
  EXPECT_EQ(table.State(), TDataSetState::dsInsert);
  // A pending record has no record number yet; RecNo gives 0 until it is posted.
  EXPECT_EQ(table.RecNo(), 0);
  // The pending record shows at its place, before the record that was current.
  EXPECT_EQ(table.DisplayRowCount(), 3);
  // Display rows count from 0: C1 is 0, the pending record 1 and C2 2.
  EXPECT_EQ(table.CurrentDisplayRow(), 1);
  EXPECT_EQ(components().customerCode->DisplayTextAt(0), QStringLiteral("C1"));
  EXPECT_EQ(components().customerCode->DisplayTextAt(1), QString());
  EXPECT_EQ(components().customerCode->DisplayTextAt(2), QStringLiteral("C2"));

  table.Post();
  EXPECT_EQ(table.State(), TDataSetState::dsBrowse);
  EXPECT_EQ(table.RecordCount(), 3);
  // The field shows the new number right after the post, without a Refresh. The stored rows
  // already use 1 and 2, so the database must have given a higher one.
  const int stored = components().orderNumber->AsInteger();
  EXPECT_GT(stored, 2);
  EXPECT_EQ(stored, database.number(QStringLiteral("SELECT MAX(訂單號碼) FROM 訂貨主檔")));
}

TEST_P(EngineOrderDataTest, InsertThenAMoveLeavesNothing) {
  addOrders(2);
  data::TADOTable& table = openOrders();
  table.Insert();
  // An insert in which nothing was entered is dropped by a move, although an explicit Post would
  // store it.
  table.Next();
  EXPECT_EQ(table.State(), TDataSetState::dsBrowse);
  EXPECT_EQ(table.RecordCount(), 2);
  EXPECT_EQ(database.number(QStringLiteral("SELECT COUNT(*) FROM 訂貨主檔")), 2);
}

TEST_P(EngineOrderDataTest, AMoveAfterAChangePostsIt) {
  addOrders(2);
  data::TADOTable& table = openOrders();
  table.Edit();
  components().customerCode->SetText(QStringLiteral("NEW"));
  // The move posts first and then goes on, so the change is stored and the second record becomes
  // current.
  table.Next();
  EXPECT_EQ(table.State(), TDataSetState::dsBrowse);
  EXPECT_EQ(table.RecNo(), 2);
  EXPECT_EQ(database.text(QStringLiteral("SELECT 客戶編號 FROM 訂貨主檔 WHERE 訂單號碼 = 1")),
            QStringLiteral("NEW"));
}

TEST_P(EngineOrderDataTest, PostTakesTextTheBoundControlsStillHold) {
  addOrders(1);
  RecordingLink link;
  link.SetDataSource(components().tableSource);
  data::TADOTable& table = openOrders();
  table.Edit();
  // The link plays a control whose typed text has not reached its field. When Post begins, the
  // record is still unchanged, so Post has to collect this text before it decides whether there is
  // anything to send; in the other order the text would be lost.
  link.pendingField = components().shipName;
  link.pendingText = QStringLiteral("王小明");
  table.Post();
  EXPECT_GE(link.updateRequests, 1);
  EXPECT_EQ(database.text(QStringLiteral("SELECT 收貨人 FROM 訂貨主檔 WHERE 訂單號碼 = 1")),
            QStringLiteral("王小明"));
}

TEST_P(EngineOrderDataTest, EditPostedWithoutAChangeSendsNothing) {
  addOrders(1);
  data::TADOTable& table = openOrders();
  table.Edit();
  // Had the unchanged row been sent, its guard would have found this change and failed.
  database.exec(QStringLiteral("UPDATE 訂貨主檔 SET 客戶編號 = 'OTHER' WHERE 訂單號碼 = 1"));
  EXPECT_NO_THROW(table.Post());
  EXPECT_EQ(table.State(), TDataSetState::dsBrowse);
  EXPECT_EQ(database.text(QStringLiteral("SELECT 客戶編號 FROM 訂貨主檔 WHERE 訂單號碼 = 1")),
            QStringLiteral("OTHER"));
}

struct RejectedPostCase {
  const char* name;
  // True adds a second line to the order; false edits the line already stored.
  bool inserting;
  int product;   // 1 is taken by the line already stored
  int quantity;  // must be positive
};

class RejectedPostTest : public EngineCaseOrderDataTest<RejectedPostCase> {};

// The stored line is product 1 with quantity 12. The edit keeps product 1 and sets quantity 0,
// which breaks the check; the first insert repeats product 1 with an allowed quantity of 5; the
// second takes the free product 2 with quantity -1. Each case thus breaks one constraint only.
TEST_P(RejectedPostTest, LeavesTheStateAndTheValuesEntered) {
  addOrders(1);
  addLine(1, 1, QStringLiteral("14"), 12, QStringLiteral("0"));
  OrderComponents& order = components();
  order.openLinesOf(1);
  data::TADOQuery& query = *order.query;
  const RejectedPostCase& rejected = testCase();
  if (rejected.inserting) {
    query.Insert();
    // The new line gets a valid order number, price and discount, so that only the product or the
    // quantity can be the cause of the refusal.
    order.lineOrderNumber->SetAsInteger(1);
    order.unitPrice->SetText(QStringLiteral("9.5"));
    order.discount->SetText(QStringLiteral("0"));
  } else {
    query.Edit();
  }
  order.productNumber->SetAsInteger(rejected.product);
  order.quantity->SetAsInteger(rejected.quantity);
  // Taken before the post because it differs by case: dsInsert or dsEdit.
  const TDataSetState state = query.State();

  EXPECT_THROW(query.Post(), core::EOleException);
  EXPECT_EQ(query.State(), state);
  EXPECT_EQ(order.productNumber->AsInteger(), rejected.product);
  EXPECT_EQ(order.quantity->AsInteger(), rejected.quantity);
  // A failed post also stops a move.
  EXPECT_THROW(query.Next(), core::EOleException);
  EXPECT_EQ(query.State(), state);

  // Gives up the entered values in either state; the stored line is current again with its
  // quantity of 12.
  query.Cancel();
  EXPECT_EQ(query.State(), TDataSetState::dsBrowse);
  EXPECT_EQ(order.quantity->AsInteger(), 12);
  EXPECT_EQ(database.number(QStringLiteral("SELECT COUNT(*) FROM 訂貨明細")), 1);
  EXPECT_EQ(database.number(QStringLiteral("SELECT 數量 FROM 訂貨明細")), 12);
}

const RejectedPostCase rejectedPostCases[] = {
    {"edit_breaking_a_check_constraint", false, 1, 0},
    {"insert_repeating_the_key", true, 1, 5},
    {"insert_breaking_a_check_constraint", true, 2, -1},
};

ON_EVERY_ENGINE_FOR_EACH(RejectedPostTest, testing::ValuesIn(rejectedPostCases));

// The server's text types cannot hold the character NUL; the text is refused whole, not cut at it.
class ServerChangesTest : public OrderDataFixture {
 protected:
  ServerChangesTest() : OrderDataFixture(Engine::Postgres) {}
};

TEST_F(ServerChangesTest, PostOfTextHoldingNulIsRefusedAndKeepsTheValuesEntered) {
  addOrders(1);
  data::TADOTable& table = openOrders();
  const QString typed = QStringLiteral("陳") + QChar(u'\0') + QStringLiteral("小明");
  table.Edit();
  components().shipName->SetText(typed);
  EXPECT_EQ(MessageOf<core::EOleException>([&] { table.Post(); }),
            QStringLiteral("The text holds the character NUL (code 0), which the server cannot "
                           "store in text; remove it and try again"));
  EXPECT_EQ(table.State(), TDataSetState::dsEdit);
  EXPECT_EQ(components().shipName->Text(), typed);
  // The column is still null, which coalesce turns into 'none'. Had the text been cut at the NUL,
  // 陳 would stand here.
  EXPECT_EQ(database.text(QStringLiteral("SELECT coalesce(收貨人, 'none') FROM 訂貨主檔")),
            QStringLiteral("none"));
  // The same text is tried again through an insert, since a new row is sent by another statement
  // than a changed one.
  table.Cancel();
  table.Insert();
  components().shipName->SetText(typed);
  EXPECT_THROW(table.Post(), core::EOleException);
  EXPECT_EQ(table.State(), TDataSetState::dsInsert);
  EXPECT_EQ(database.number(QStringLiteral("SELECT COUNT(*) FROM 訂貨主檔")), 1);
}

struct ConflictCase {
  const char* name;
  // A statement run between this user's Edit and Post.
  const char* otherUsersChange;
};

class ConflictTest : public EngineCaseOrderDataTest<ConflictCase> {};

TEST_P(ConflictTest, PostOfARowChangedMeanwhileFailsAndOverwritesNothing) {
  addOrders(2);
  data::TADOTable& table = openOrders();
  table.Edit();
  components().customerCode->SetText(QStringLiteral("MINE"));
  // It goes straight to the database, so the open table still holds the values it read before and
  // knows nothing of the change.
  database.exec(QString::fromUtf8(testCase().otherUsersChange));

  // Whether the row now holds other values or is gone, the guarded update finds no row to change,
  // hence one message for both cases.
  EXPECT_EQ(MessageOf<core::EOleException>([&] { table.Post(); }), rowChangedMessage);
  EXPECT_EQ(table.State(), TDataSetState::dsEdit);
  EXPECT_EQ(components().customerCode->Text(), QStringLiteral("MINE"));
  EXPECT_EQ(
      database.number(QStringLiteral("SELECT COUNT(*) FROM 訂貨主檔 WHERE 客戶編號 = 'MINE'")), 0);
}

const ConflictCase conflictCases[] = {
    {"changed_by_another_user", "UPDATE 訂貨主檔 SET 客戶編號 = 'OTHER' WHERE 訂單號碼 = 1"},
    {"deleted_by_another_user", "DELETE FROM 訂貨主檔 WHERE 訂單號碼 = 1"},
};

ON_EVERY_ENGINE_FOR_EACH(ConflictTest, testing::ValuesIn(conflictCases));

TEST_P(EngineOrderDataTest, RefreshSeesAnotherUsersInsertAndDelete) {
  addOrders(3);
  data::TADOTable& table = openOrders();
  database.exec(
      QStringLiteral("DELETE FROM 訂貨主檔 WHERE 訂單號碼 = 2;"
                     "INSERT INTO 訂貨主檔 (訂單號碼, 客戶編號) VALUES (7, 'C7')"));
  // The open table keeps the rows it read until Refresh.
  EXPECT_EQ(table.RecordCount(), 3);
  table.Refresh();
  EXPECT_EQ(table.RecordCount(), 3);
  QList<int> numbers;
  for (table.First(); !table.Eof(); table.Next())
    numbers.append(components().orderNumber->AsInteger());
  // One row went and one came, so the count is 3 before and after; only the numbers prove that the
  // rows were read again.
  EXPECT_EQ(numbers, (QList<int>{1, 3, 7}));
}

TEST_P(EngineOrderDataTest, RefreshDiscardsAPendingInsert) {
  addOrders(1);
  data::TADOTable& table = openOrders();
  table.Insert();
  // Refresh drops the pending record instead of posting it.
  table.Refresh();
  EXPECT_EQ(table.State(), TDataSetState::dsBrowse);
  EXPECT_EQ(database.number(QStringLiteral("SELECT COUNT(*) FROM 訂貨主檔")), 1);
}

// Starting from 1, 2, 3: deleting 1 makes 2 current; deleting 3, the last, falls back to 2;
// deleting 2 leaves an empty table that is at its beginning and its end at once.
TEST_P(EngineOrderDataTest, DeleteMakesTheNextRecordCurrentAndAfterTheLastThePrevious) {
  addOrders(3);
  data::TADOTable& table = openOrders();
  table.Delete();
  EXPECT_EQ(components().orderNumber->AsInteger(), 2);
  table.Last();
  table.Delete();
  EXPECT_EQ(components().orderNumber->AsInteger(), 2);
  EXPECT_EQ(table.RecordCount(), 1);
  table.Delete();
  EXPECT_TRUE(table.IsEmpty());
  EXPECT_TRUE(table.Bof());
  EXPECT_TRUE(table.Eof());
  EXPECT_EQ(database.number(QStringLiteral("SELECT COUNT(*) FROM 訂貨主檔")), 0);
}

// A trigger of SQLite's own words refuses the delete.
TEST_F(OrderDataTest, DeleteRefusedByTheDatabaseKeepsTheRecordAndBrowses) {
  addOrders(2);
  database.exec(
      QStringLiteral("CREATE TRIGGER keep_orders BEFORE DELETE ON 訂貨主檔 BEGIN SELECT "
                     "RAISE(ABORT, 'kept'); END"));
  data::TADOTable& table = openOrders();
  // The edit is open when the delete is tried. The refusal keeps the record, but the edit is not
  // resumed: the state afterwards is dsBrowse.
  table.Edit();
  EXPECT_THROW(table.Delete(), core::EOleException);
  EXPECT_EQ(table.State(), TDataSetState::dsBrowse);
  EXPECT_EQ(table.RecordCount(), 2);
  EXPECT_EQ(components().orderNumber->AsInteger(), 1);
}

TEST_P(EngineOrderDataTest, DeleteWhileInsertingOnlyDiscardsTheNewRecord) {
  addOrders(2);
  data::TADOTable& table = openOrders();
  table.Insert();
  // The pending record was never stored, so there is nothing to delete in the database, and the
  // two stored rows stay.
  table.Delete();
  EXPECT_EQ(table.State(), TDataSetState::dsBrowse);
  EXPECT_EQ(table.RecordCount(), 2);
  EXPECT_EQ(database.number(QStringLiteral("SELECT COUNT(*) FROM 訂貨主檔")), 2);
}

TEST_P(EngineOrderDataTest, ValuesCanBeAssignedOnlyWhileEditing) {
  addOrders(1);
  openOrders();
  EXPECT_EQ(MessageOf<data::EDatabaseError>(
                [&] { components().customerCode->SetText(QStringLiteral("X")); }),
            QStringLiteral("ADOTable1: Dataset not in edit or insert mode"));
}

TEST_P(EngineOrderDataTest, ChangesAreToldToBoundControls) {
  addOrders(1);
  RecordingLink link;
  link.SetDataSource(components().tableSource);
  data::TADOTable& table = openOrders();
  table.Edit();
  // The link counts one change of editing state for Edit and a second for Cancel, while an
  // assignment to a field counts as a record change.
  EXPECT_EQ(link.editingChanges, 1);
  EXPECT_TRUE(link.Editing());
  components().customerCode->SetText(QStringLiteral("X"));
  EXPECT_EQ(link.recordChanges, 1);
  EXPECT_TRUE(table.Modified());
  EXPECT_TRUE(components().customerCode->Modified());
  table.Cancel();
  EXPECT_EQ(link.editingChanges, 2);
  EXPECT_GE(link.dataSetChanges, 1);
  EXPECT_EQ(components().customerCode->Text(), QStringLiteral("C1"));
}

TEST_P(EngineOrderDataTest, AutoEditOffKeepsControlsFromStartingAnEdit) {
  addOrders(1);
  RecordingLink link;
  link.SetDataSource(components().tableSource);
  openOrders();
  // The order components leave AutoEdit off, and this test relies on that. The refused request
  // returns false without an exception and the table goes on browsing.
  EXPECT_FALSE(link.Edit());
  EXPECT_EQ(components().table->State(), TDataSetState::dsBrowse);
  components().tableSource->SetAutoEdit(true);
  EXPECT_TRUE(link.Edit());
}

// Every TEST_P of EngineOrderDataTest, in this file and the others, runs on both engines.
ON_EVERY_ENGINE(EngineOrderDataTest);

}  // namespace
