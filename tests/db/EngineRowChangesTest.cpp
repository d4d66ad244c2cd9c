// Row changes, refresh and parameter markers, on every engine through one fixture: each case runs
// once on an SQLite file and once on the throwaway PostgreSQL server.
#include <QDateTime>
#include <functional>

#include "EngineDatabase.h"
#include "EveryEngine.h"
#include "GoogleTestSupport.h"
#include "RecordingWaitObserver.h"
#include "TestDatabase.h"
#include "db/api/CellValue.h"

namespace {

// Checks that changes made through a cursor reach the database, fail cleanly on a conflict, a
// refusal or a lock, and leave the cursor's rows in step with what is stored. The fixture creates
// the order tables, then opens a connection and a cursor on the orders. Tests change rows through
// that cursor, while `database_` plays the other user and reads back what was really stored. A
// conflict needs its steps in order: the cursor reads, `database_` changes the row behind it, and
// only then does the cursor write. Case tables pair each engine with a scenario, and expected
// texts are held per engine.
const char* const kRowNotFound =
    "Row cannot be located for updating. Some values may have been changed since it was last read";

// Column positions of the orders table and of the lines table.
enum OrderColumn { kNumber, kCustomer, kOrderDate, kFreight, kReceiver };
// The enumerators serve as column indexes counted from 0, so both enums must keep the column order
// of the tables that `createOrderTables` makes. The lines are read with `Select *`, which makes
// the table's own order count there too.
enum LineColumn { kLineOrder, kProduct, kPrice, kQuantity, kDiscount };

// The two order tables on one engine, the orders table opened through this layer.
class EngineFixture {
 protected:
  // The tables must exist before `openTable` can describe them. The cursor reads its rows here, so
  // whatever a test does later through `database_` happens behind its back until a refresh or a
  // row change.
  void open(Engine engine) {
    database_ = MakeEngineDatabase(engine);
    database_->createOrderTables();
    connection_ = database_->connect();
    orders_ = connection_->openTable(QStringLiteral("訂貨主檔"));
  }

  // The single `?` takes the single parameter by position; the name `OrderNumber` appears nowhere
  // in the text. The trailing line break is part of the command and must do no harm.
  std::unique_ptr<db::Cursor> openLinesOf(int orderNumber) {
    return connection_->openCommand(
        QStringLiteral("Select * From 訂貨明細 Where 訂單號碼=?\r\n"),
        {{QStringLiteral("OrderNumber"), db::CommandParameter::Type::Integer, orderNumber}});
  }
  // Asks the database instead of the cursor, so a test can tell a stored value from one that the
  // cursor merely holds.
  QString stored(const QString& sql) { return database_->queryText(sql); }

  // Members are destroyed in reverse order of declaration: the cursor goes first, then its
  // connection, then the database under both. Keep this order.
  std::unique_ptr<EngineDatabase> database_;
  std::unique_ptr<db::Connection> connection_;
  std::unique_ptr<db::Cursor> orders_;
};

class EngineTest : public EngineFixture, public testing::TestWithParam<Engine> {
 protected:
  void SetUp() override { open(GetParam()); }
};

// For each case of a table, on every engine.
template <typename Case>
class EngineCaseTest : public EngineFixture,
                       public testing::TestWithParam<std::tuple<Engine, Case>> {
 protected:
  // `this->` is required because the base class depends on `Case`, so an unqualified `GetParam()`
  // would not be looked up there. Element 0 of the tuple is the engine, element 1 the case.
  void SetUp() override { open(std::get<0>(this->GetParam())); }
};

using EngineRowChanges = EngineTest;
ON_EVERY_ENGINE(EngineRowChanges);

TEST_P(EngineRowChanges, InsertReadsBackTheDatabaseNumberedKey) {
  // No order number is given, so the database assigns the one after 10250, and the cursor must
  // learn it by reading the row back. The receiver's text has both kinds of quote, which would
  // break a statement that pasted values in unescaped.
  orders_->insertRow(1, {{kCustomer, QStringLiteral("ALFKI")},
                         {kOrderDate, 35250.75},
                         {kFreight, qint64{503400}},
                         {kReceiver, QStringLiteral("張 O'Brien \"小\"")}});
  // An assertion that ends the test, because the checks below read row 2 and rely on the insertion
  // having happened.
  ASSERT_EQ(orders_->rowCount(), 4);
  EXPECT_EQ(orders_->value(1, kNumber).integer, 10251);
  EXPECT_EQ(orders_->value(2, kNumber).integer, 10249) << "the rows after it move down one";
  EXPECT_EQ(orders_->value(1, kFreight).integer, 503400);
  EXPECT_EQ(orders_->value(1, kOrderDate).real, 35250.75);
  EXPECT_EQ(stored(QStringLiteral("SELECT 收貨人 FROM 訂貨主檔 WHERE 訂單號碼 = 10251")),
            QStringLiteral("張 O'Brien \"小\""));
  // Freight is held as an integer of ten-thousandths, so 503400 must be stored as 50.34. The
  // comparison is done inside the database, so the result does not depend on how an engine writes
  // the number as text.
  EXPECT_EQ(stored(QStringLiteral("SELECT CASE WHEN 運費 = 50.34 THEN 'same' ELSE 'other' END "
                                  "FROM 訂貨主檔 WHERE 訂單號碼 = 10251")),
            QStringLiteral("same"));
}

TEST_P(EngineRowChanges, UpdateWritesTheChangedColumnsAndKeepsWhatOthersChangedElsewhere) {
  // The other user changes the receiver, a column the update below does not write. That must not
  // count as a conflict: an update minds the columns it writes, whereas a delete fails when any
  // column differs, as the conflict cases show.
  database_->execute(
      QStringLiteral("UPDATE 訂貨主檔 SET 收貨人 = '另一人' WHERE 訂單號碼 = 10249"));
  orders_->updateRow(1, {{kFreight, qint64{123456}}, {kCustomer, QStringLiteral("BLAUS")}});
  EXPECT_EQ(orders_->value(1, kFreight).integer, 123456);
  EXPECT_EQ(orders_->value(1, kReceiver).text.toString(), QStringLiteral("另一人"))
      << "the row comes back as the database holds it";
  EXPECT_EQ(
      stored(QStringLiteral("SELECT 客戶編號 || 收貨人 FROM 訂貨主檔 WHERE 訂單號碼 = 10249")),
      QStringLiteral("BLAUS另一人"));
}

TEST_P(EngineRowChanges, DeleteRemovesTheRow) {
  orders_->deleteRow(0);
  EXPECT_EQ(orders_->rowCount(), 2);
  EXPECT_EQ(stored(QStringLiteral("SELECT count(*) FROM 訂貨主檔 WHERE 訂單號碼 = 10248")),
            QStringLiteral("0"));
}

TEST_P(EngineRowChanges, RefreshSeesWhatOtherUsersStored) {
  database_->execute(
      QStringLiteral("INSERT INTO 訂貨主檔 (訂單號碼, 客戶編號) VALUES (20000, 'NEWCO');"
                     "UPDATE 訂貨主檔 SET 客戶編號 = 'CHNGD' WHERE 訂單號碼 = 10248;"
                     "DELETE FROM 訂貨主檔 WHERE 訂單號碼 = 10250"));
  orders_->refresh();
  // One row was added and one deleted, so the count is 3 both before and after. Only the customers
  // compared below show that the refresh took effect.
  ASSERT_EQ(orders_->rowCount(), 3);
  QStringList customers;
  for (int row = 0; row < orders_->rowCount(); ++row) {
    customers.append(orders_->value(row, kCustomer).text.toString());
  }
  // Sorted so that this test does not depend on row order, which has a test of its own at the end.
  customers.sort();
  EXPECT_EQ(customers, QStringList({"CHNGD", "NEWCO", "TOMSP"}));
}

TEST_P(EngineRowChanges, LineEditedThroughTheDrillDownQueryIsStored) {
  std::unique_ptr<db::Cursor> lines = openLinesOf(10248);
  ASSERT_EQ(lines->rowCount(), 2);
  EXPECT_TRUE(lines->canModify());
  // The query has no ORDER BY, so the line for product 42 may be either of the two; the row is
  // found by its value.
  const int row = lines->value(0, kProduct).integer == 42 ? 0 : 1;
  lines->updateRow(row, {{kQuantity, 25}, {kPrice, qint64{99900}}});
  EXPECT_EQ(
      stored(QStringLiteral("SELECT 數量 FROM 訂貨明細 WHERE 訂單號碼 = 10248 AND 產品編號 = 42")),
      QStringLiteral("25"));
  EXPECT_EQ(lines->value(row, kPrice).integer, 99900);
}

TEST_P(EngineRowChanges, SinglePrecisionDiscountReadsAsTheSingleValueAndIsFoundAgain) {
  std::unique_ptr<db::Cursor> lines = openLinesOf(10249);
  ASSERT_EQ(lines->rowCount(), 1);
  // 0.15 has no exact binary form, and a single-precision column gives this value once widened to
  // double. Searching for the row with the double 0.15 would miss it, so the update and the delete
  // below succeed only if the old value is compared as a single. 0.25 is exact in both precisions.
  EXPECT_EQ(lines->value(0, kDiscount).real, 0.150000005960464477539);
  lines->updateRow(0, {{kDiscount, 0.25}});
  EXPECT_EQ(lines->value(0, kDiscount).real, 0.25);
  lines->deleteRow(0);
  EXPECT_EQ(stored(QStringLiteral("SELECT count(*) FROM 訂貨明細 WHERE 訂單號碼 = 10249")),
            QStringLiteral("0"));
}

TEST_P(EngineRowChanges, RowThatNobodyTouchedIsFoundForEveryKindOfValue) {
  // The two rows bring the awkward values: NULL, an empty string, a date before 1900, and freights
  // at both ends of the scale. 0.0001 is held as 1, and 12345678.9876 as 123456789876, which does
  // not fit in 32 bits.
  database_->execute(
      QStringLiteral("INSERT INTO 訂貨主檔 VALUES (10300, NULL, '1850-03-01 13:45:10', 0.0001, ''),"
                     " (10301, 'X', '2026-12-15 23:59:59', 12345678.9876, NULL)"));
  orders_->refresh();
  ASSERT_EQ(orders_->rowCount(), 5);
  for (int row = 3; row < 5; ++row) {
    orders_->updateRow(row, {{kCustomer, QStringLiteral("OK")}});
    // Writes the date and freight back just as they were read. The row must still be found by
    // those values, both here and in the delete that follows, so neither may lose anything on the
    // way through the cursor.
    orders_->updateRow(row, {{kOrderDate, orders_->value(row, kOrderDate).real},
                             {kFreight, orders_->value(row, kFreight).integer},
                             {kReceiver, QStringLiteral("r")}});
  }
  // Goes from the last row to the first, since each delete moves the later rows down one. A delete
  // compares every column, so this also proves that the NULLs and the old date still match.
  for (int row = 4; row >= 0; --row) orders_->deleteRow(row);
  EXPECT_EQ(stored(QStringLiteral("SELECT count(*) FROM 訂貨主檔")), QStringLiteral("0"));
}

// A change by another user between reading and writing, and the change this program then tries.
struct ConflictCase {
  std::string name;
  QString otherUsersChange;
  std::function<void(db::Cursor&)> change;
};

class EngineConflicts : public EngineCaseTest<ConflictCase> {
 protected:
  // The aggregates return one row even when the order is gone, and `coalesce` keeps a NULL from
  // turning the whole text NULL. A deleted order gives a 0 and two spaces; one whose receiver is
  // NULL still shows its count and customer.
  QString order10249() {
    return stored(QStringLiteral(
        "SELECT count(*) || ' ' || coalesce(max(客戶編號), '') || ' ' || coalesce(max(收貨人), "
        "'') FROM 訂貨主檔 WHERE 訂單號碼 = 10249"));
  }
};

TEST_P(EngineConflicts, FailWithTheOptimisticMessageAndOverwriteNothing) {
  const ConflictCase& conflict = std::get<1>(GetParam());
  database_->execute(conflict.otherUsersChange);
  // Taken after the other user's change and before this program's attempt, so an equal text
  // afterwards means that the other user's customer and receiver survived.
  const QString afterOtherUser = order10249();
  EXPECT_EQ(DatabaseMessageOf([&] { conflict.change(*orders_); }), kRowNotFound);
  // Holds for the deleted order too: the cursor keeps its own copy of the row until a refresh.
  EXPECT_EQ(orders_->rowCount(), 3) << "the rows this program holds stay as they were";
  EXPECT_EQ(order10249(), afterOtherUser) << "nothing overwritten";
}

ON_EVERY_ENGINE_FOR_EACH(
    EngineConflicts,
    testing::Values(
        ConflictCase{
            "update_after_same_column_changed",
            QStringLiteral("UPDATE 訂貨主檔 SET 客戶編號 = 'OTHER' WHERE 訂單號碼 = 10249"),
            [](db::Cursor& orders) {
              orders.updateRow(1, {{kCustomer, QStringLiteral("MINE")}});
            }},
        ConflictCase{"update_after_row_deleted",
                     QStringLiteral("DELETE FROM 訂貨主檔 WHERE 訂單號碼 = 10249"),
                     [](db::Cursor& orders) {
                       orders.updateRow(1, {{kCustomer, QStringLiteral("MINE")}});
                     }},
        ConflictCase{"update_after_date_changed_by_a_second",
                     QStringLiteral("UPDATE 訂貨主檔 SET 訂單日期 = '1996-07-05 09:30:01' "
                                    "WHERE 訂單號碼 = 10249"),
                     [](db::Cursor& orders) {
                       // The cursor holds the date as a floating-point number. A comparison with a
                       // tolerance of a second or more would miss this change and overwrite it.
                       orders.updateRow(1, {{kOrderDate, 35000.0}});
                     }},
        ConflictCase{"update_after_value_became_null",
                     QStringLiteral("UPDATE 訂貨主檔 SET 收貨人 = NULL WHERE 訂單號碼 = 10249"),
                     [](db::Cursor& orders) {
                       // The cursor still holds a text while the database now holds NULL. The test
                       // below covers the opposite direction.
                       orders.updateRow(1, {{kReceiver, QStringLiteral("MINE")}});
                     }},
        ConflictCase{"delete_after_any_column_changed",
                     QStringLiteral("UPDATE 訂貨主檔 SET 收貨人 = '別人' WHERE 訂單號碼 = 10249"),
                     [](db::Cursor& orders) { orders.deleteRow(1); }},
        ConflictCase{"delete_after_row_deleted",
                     QStringLiteral("DELETE FROM 訂貨主檔 WHERE 訂單號碼 = 10249"),
                     [](db::Cursor& orders) { orders.deleteRow(1); }}));

TEST_P(EngineRowChanges, NullThatSomeoneElseFilledInIsAConflict) {
  database_->execute(QStringLiteral("UPDATE 訂貨主檔 SET 收貨人 = NULL WHERE 訂單號碼 = 10250"));
  // Makes the cursor hold the NULL before someone fills it in. Without this refresh it would still
  // hold the original text, and the test would repeat an ordinary conflict.
  orders_->refresh();
  database_->execute(QStringLiteral("UPDATE 訂貨主檔 SET 收貨人 = 'x' WHERE 訂單號碼 = 10250"));
  EXPECT_EQ(DatabaseMessageOf([&] {
              orders_->updateRow(2, {{kReceiver, QStringLiteral("mine")}});
            }),
            kRowNotFound);
  EXPECT_EQ(stored(QStringLiteral("SELECT 收貨人 FROM 訂貨主檔 WHERE 訂單號碼 = 10250")),
            QStringLiteral("x"));
}

// Commands with "?" markers in places where they must stay text.
using EngineParameterMarkers = EngineTest;
ON_EVERY_ENGINE(EngineParameterMarkers);

TEST_P(EngineParameterMarkers, MarkersInsideQuotesAndCommentsAreText) {
  // Of the six question marks only the third and the last are markers; the others stand in a
  // string, a quoted name and two comments. Counting any of those would upset the match with the
  // two parameters. The line break ends the `--` comment, so FROM is still read.
  std::unique_ptr<db::Cursor> cursor = connection_->openCommand(
      QStringLiteral("SELECT '?' AS \"a?\", ? AS b -- trailing ?\n FROM 訂貨主檔 /* ? */ "
                     "WHERE 訂單號碼 = ?"),
      {{QStringLiteral("B"), db::CommandParameter::Type::Text, QStringLiteral("bee")},
       {QStringLiteral("N"), db::CommandParameter::Type::Integer, 10250}});
  ASSERT_EQ(cursor->rowCount(), 1);
  EXPECT_EQ(cursor->columns().at(0).name, QStringLiteral("a?"));
  EXPECT_EQ(cursor->value(0, 0).text.toString(), QStringLiteral("?"));
  EXPECT_EQ(cursor->value(0, 1).text.toString(), QStringLiteral("bee"));
}

TEST_P(EngineParameterMarkers, TheDrillDownSelectFindsOneOrdersLines) {
  EXPECT_EQ(openLinesOf(10248)->rowCount(), 2);
  EXPECT_EQ(openLinesOf(10249)->rowCount(), 1);
  // An order that does not exist gives an empty cursor, not an error.
  EXPECT_EQ(openLinesOf(0)->rowCount(), 0);
}

// Failures every engine reports with its own text.
using EngineFailures = EngineTest;
ON_EVERY_ENGINE(EngineFailures);

// A request the engine refuses, and the engine's own text it fails with.
struct RefusalCase {
  const char* name;
  std::function<void(db::Connection&)> request;
  PerEngine message;
  // Google Test finds this by argument-dependent lookup and prints the name instead of the bytes
  // of the struct.
  friend void PrintTo(const RefusalCase& printed, std::ostream* out) { *out << printed.name; }
};

using EngineRefusals = EngineCaseTest<RefusalCase>;

TEST_P(EngineRefusals, FailWithTheEnginesOwnTextWithoutTrailingPunctuation) {
  // Named apart, not bound together: clang 14 refuses a lambda that captures a structured binding.
  const Engine engine = std::get<0>(GetParam());
  const RefusalCase& refusal = std::get<1>(GetParam());
  EXPECT_EQ(DatabaseMessageOf([&] { refusal.request(*connection_); }), refusal.message.on(engine));
  // Two lines of order 10248 and one of 10249: a refused request has neither added nor removed
  // any.
  EXPECT_EQ(stored(QStringLiteral("SELECT count(*) FROM 訂貨明細")), QStringLiteral("3"));
}

ON_EVERY_ENGINE_FOR_EACH(
    EngineRefusals,
    testing::Values(
        RefusalCase{
            "missing_table",
            [](db::Connection& connection) { connection.openTable(QStringLiteral("沒有這個表")); },
            {"no such table: 沒有這個表", "relation \"沒有這個表\" does not exist"}},
        RefusalCase{"syntax_error_found_by_prepare",
                    [](db::Connection& connection) {
                      // Only prepares the command and never runs it, so the engine's complaint
                      // must come from `prepare` itself.
                      connection.prepare(QStringLiteral("Select * Fro 訂貨明細"));
                    },
                    {"near \"Fro\": syntax error", "syntax error at or near \"Fro\""}},
        RefusalCase{"key_taken",
                    [](db::Connection& connection) {
                      connection.openTable(QStringLiteral("訂貨明細"))
                          ->insertRow(0, {{kLineOrder, 10248}, {kProduct, 42}});
                    },
                    {"UNIQUE constraint failed: 訂貨明細.訂單號碼, 訂貨明細.產品編號",
                     "duplicate key value violates unique constraint \"訂貨明細_pkey\""}},
        RefusalCase{"key_made_null",
                    [](db::Connection& connection) {
                      // An invalid `QVariant` stands for NULL. The product is part of the key, so
                      // the engine refuses it.
                      connection.openTable(QStringLiteral("訂貨明細"))
                          ->updateRow(0, {{kProduct, QVariant()}});
                    },
                    {"NOT NULL constraint failed: 訂貨明細.產品編號",
                     "null value in column \"產品編號\" of relation \"訂貨明細\" violates "
                     "not-null constraint"}}));

TEST_P(EngineFailures, MissingDatabaseFailsTheConnectWithTheEnginesText) {
  const MissingDatabase missing = database_->missingDatabase();
  const QString message = DatabaseMessageOf([&] { db::OpenConnection(missing.connectionString); });
  // libpq puts the server it tried before the server's own text.
  const PerEngine expected{"Could not find file '%1'", "database \"%1\" does not exist"};
  if (GetParam() == Engine::Sqlite) {
    EXPECT_EQ(message, expected.sqlite.arg(missing.name));
  } else {
    // Only the start and the end are compared, because the socket named between them depends on
    // where the server runs.
    EXPECT_TRUE(message.startsWith(QStringLiteral("connection to server on socket")))
        << message.toStdString();
    EXPECT_TRUE(message.endsWith(QStringLiteral(" failed: ") + expected.server.arg(missing.name)))
        << message.toStdString();
  }
}

TEST_P(EngineFailures, ResultsThatCannotBeWrittenBackSaySo) {
  // Three reasons for being read-only: a calculated column, a result without the key, and a join
  // of two tables. The check after the loop is the counterpart: the key and one plain column of a
  // single table are enough to allow changes.
  for (const QString& text :
       {QStringLiteral("SELECT 訂單號碼, 運費 * 2 AS 兩倍 FROM 訂貨主檔"),
        QStringLiteral("SELECT 客戶編號 FROM 訂貨主檔"),
        QStringLiteral("SELECT o.訂單號碼, l.產品編號 FROM 訂貨主檔 o JOIN 訂貨明細 l "
                       "ON l.訂單號碼 = o.訂單號碼")}) {
    SCOPED_TRACE(text.toStdString());
    EXPECT_FALSE(connection_->openCommand(text, {})->canModify());
  }
  EXPECT_TRUE(connection_->openCommand(QStringLiteral("SELECT 訂單號碼, 收貨人 FROM 訂貨主檔"), {})
                  ->canModify());
}

// Another user has changed an order in a transaction still open while this program changes order
// 10248. SQLite locks the whole file for the transaction's writes, the server only the rows
// written.
struct LockCase {
  const char* name;
  int lockedOrder;  // the order the other user changed
  // The message expected from the change, or `kStored` where the engine lets it through.
  PerEngine outcome;
  friend void PrintTo(const LockCase& printed, std::ostream* out) { *out << printed.name; }
};

const QString kStored = QStringLiteral("(no exception)");
const char* const kFileLocked =
    "The database file is locked by another program that is changing it, and it did not let go "
    "within 3 seconds; nothing was stored. Try again when the other program has finished "
    "(database is locked)";
const QString kRowLocked = QStringLiteral(
    "The row is locked by another user who is changing it; try again when they have finished");

using EngineLocks = EngineCaseTest<LockCase>;
using EngineLockWaits = EngineTest;
ON_EVERY_ENGINE(EngineLockWaits);

// The user stops a change that waits for another user's lock: it ends at once, storing nothing,
// and says so; the next change once the lock is gone goes through.
TEST_P(EngineLockWaits, AWaitTheUserStopsEndsSayingNothingWasStored) {
  RecordingWaitObserver observer;
  // Set beforehand, because `updateRow` blocks this thread while it waits and nothing here could
  // ask for the stop later.
  observer.stop = true;
  {
    // The lock lasts as long as this object, so the end of the block releases it. The final update
    // relies on that.
    const std::unique_ptr<OtherUsersTransaction> other = database_->beginOtherUsersTransaction(
        QStringLiteral("UPDATE 訂貨主檔 SET 收貨人 = '別人' WHERE 訂單號碼 = 10248"));
    const QString message = DatabaseMessageOf([&] {
      orders_->updateRow(0, {{kFreight, qint64{10000}}});
    });
    EXPECT_TRUE(message.startsWith(QStringLiteral(
        "The wait was stopped at your request before the database had done it; nothing was "
        "stored")))
        << message.toStdString();
    EXPECT_EQ(orders_->value(0, kFreight).integer, 323800);
  }
  EXPECT_EQ(stored(QStringLiteral("SELECT CASE WHEN 運費 = 32.38 THEN 'same' ELSE 'other' END "
                                  "FROM 訂貨主檔 WHERE 訂單號碼 = 10248")),
            QStringLiteral("same"));
  observer.stop = false;
  orders_->updateRow(0, {{kFreight, qint64{10000}}});
  EXPECT_EQ(orders_->value(0, kFreight).integer, 10000);
}

TEST_P(EngineLocks, AChangeMeetingALockFailsWithAClearMessageAndWorksOnceReleased) {
  // Binding the names is fine here because the lambda below uses neither of them; the expected
  // text is worked out before it.
  const auto& [engine, lock] = GetParam();
  const QString expected = lock.outcome.on(engine);
  {
    const std::unique_ptr<OtherUsersTransaction> other = database_->beginOtherUsersTransaction(
        QStringLiteral("UPDATE 訂貨主檔 SET 收貨人 = '別人' WHERE 訂單號碼 = %1")
            .arg(lock.lockedOrder));
    EXPECT_EQ(DatabaseMessageOf([&] {
                orders_->updateRow(0, {{kFreight, qint64{10000}}});
              }),
              expected);
    // Where the change went through, the cursor rightly holds the new freight, so the old value is
    // checked only after a refusal.
    if (expected != kStored) {
      EXPECT_EQ(orders_->value(0, kFreight).integer, 323800);
    }
  }
  // Runs after the block has ended the other transaction. It must succeed in each case, whether
  // the first attempt was refused or stored.
  orders_->updateRow(0, {{kCustomer, QStringLiteral("AFTER")}});
  EXPECT_EQ(
      stored(QStringLiteral("SELECT 客戶編號 || 收貨人 FROM 訂貨主檔 WHERE 訂單號碼 = 10248")),
      QStringLiteral("AFTER陳小明"))
      << "the other user's change was rolled back";
}

ON_EVERY_ENGINE_FOR_EACH(EngineLocks,
                         testing::Values(LockCase{"same_row", 10248, {kFileLocked, kRowLocked}},
                                         LockCase{"other_row", 10250, {kFileLocked, kStored}}));

// A table comes in the order of its key on every engine: SQLite keeps its rows so, while the
// server keeps a changed row anew after the others.
TEST_P(EngineRowChanges, RefreshShowsTheRowsInTheOrderOfTheirKey) {
  // Changes the first order, so a server read without an ordering could give 10249 10250 10248.
  database_->execute(QStringLiteral("UPDATE 訂貨主檔 SET 收貨人 = '別人' WHERE 訂單號碼 = 10248"));
  orders_->refresh();
  QStringList numbers;
  for (int row = 0; row < orders_->rowCount(); ++row) {
    numbers.append(QString::number(orders_->value(row, kNumber).integer));
  }
  EXPECT_EQ(numbers.join(u' '), QStringLiteral("10248 10249 10250"));
}

}  // namespace
