/*
 * Checks moving through a data set: which record is current after a move, when Bof and Eof are
 * set, and what bound controls are told. The flags record how the last move ended and not merely
 * where the cursor stands: they are set by opening, First, Last or a move that runs into an end,
 * and cleared by a move that stays within the records. Rows are added before the table is opened,
 * and a recording link counts the notices that reach a control through the data source.
 */
#include <QStringList>

#include "OrderDataTest.h"
#include "TestHelpers.h"

namespace {

using data::TDataSetState;

// Without a record the position is 0, the display row is -1, and fields read as zero or empty text
// instead of failing. The moves that follow must neither throw nor clear a flag.
TEST_P(EngineOrderDataTest, EmptyTableOpensWithBothFlagsAndNoCurrentRecord) {
  data::TADOTable& table = openOrders();
  EXPECT_EQ(table.State(), TDataSetState::dsBrowse);
  EXPECT_TRUE(table.Bof());
  EXPECT_TRUE(table.Eof());
  EXPECT_TRUE(table.IsEmpty());
  EXPECT_EQ(table.RecNo(), 0);
  EXPECT_EQ(table.CurrentDisplayRow(), -1);
  EXPECT_EQ(table.FieldByName(QStringLiteral("訂單號碼"))->AsInteger(), 0);
  EXPECT_EQ(components().customerCode->DisplayText(), QString());

  table.Next();
  table.Prior();
  table.Last();
  EXPECT_TRUE(table.Bof());
  EXPECT_TRUE(table.Eof());
}

// Next has nowhere to go, yet it still changes the flags: Bof is cleared, Eof is set and record 1
// stays current. Prior then turns both round.
TEST_P(EngineOrderDataTest, NextOnTheOnlyRecordSetsEofAndKeepsTheRecord) {
  addOrders(1);
  data::TADOTable& table = openOrders();
  EXPECT_TRUE(table.Bof());
  EXPECT_FALSE(table.Eof());

  table.Next();
  EXPECT_FALSE(table.Bof());
  EXPECT_TRUE(table.Eof());
  EXPECT_EQ(table.RecNo(), 1);
  EXPECT_EQ(components().orderNumber->AsInteger(), 1);

  table.Prior();
  EXPECT_TRUE(table.Bof());
  EXPECT_FALSE(table.Eof());
  EXPECT_EQ(table.RecNo(), 1);
}

struct MoveCase {
  const char* name;
  QStringList moves;  // First, Last, Next, Prior, or a signed MoveBy distance
  // Compared with RecNo and with the order number, which agree because addOrders numbers the rows
  // from 1.
  int recordNumber;
  bool bof;
  bool eof;
};

class MoveTest : public OrderDataTest, public testing::WithParamInterface<MoveCase> {};

TEST_P(MoveTest, FlagsFollowTheLastMove) {
  addOrders(3);
  data::TADOTable& table = openOrders();
  for (const QString& move : GetParam().moves) {
    // A word not listed here falls through to toInt(), which gives 0 for it, so a misspelt move
    // becomes MoveBy(0) and not an error.
    if (move == QLatin1String("First"))
      table.First();
    else if (move == QLatin1String("Last"))
      table.Last();
    else if (move == QLatin1String("Next"))
      table.Next();
    else if (move == QLatin1String("Prior"))
      table.Prior();
    else
      table.MoveBy(move.toInt());
  }
  EXPECT_EQ(table.RecNo(), GetParam().recordNumber);
  EXPECT_EQ(components().orderNumber->AsInteger(), GetParam().recordNumber);
  EXPECT_EQ(table.Bof(), GetParam().bof);
  EXPECT_EQ(table.Eof(), GetParam().eof);
}

// Reaching an end differs from running into it. From record 1 of 3, "2" lands on record 3 with Eof
// clear, while "10" stops there after two steps and sets Eof. Likewise Next and Prior return to
// record 1 with Bof clear, and one more Prior sets it.
const MoveCase moveCases[] = {
    {"opening_sets_bof", {}, 1, true, false},
    {"next_clears_both", {"Next"}, 2, false, false},
    {"last_sets_eof", {"Last"}, 3, false, true},
    {"next_at_the_end_stays", {"Last", "Next"}, 3, false, true},
    {"prior_at_the_beginning_stays", {"Prior"}, 1, true, false},
    {"prior_onto_the_first_record_clears_bof", {"Next", "Prior"}, 1, false, false},
    {"prior_from_the_first_record_sets_bof", {"Next", "Prior", "Prior"}, 1, true, false},
    {"first_after_last", {"Last", "First"}, 1, true, false},
    {"move_by_beyond_the_end_stops_at_the_last", {"10"}, 3, false, true},
    {"move_by_onto_the_last_does_not_set_eof", {"2"}, 3, false, false},
    {"move_by_back_beyond_the_beginning", {"Last", "-10"}, 1, true, false},
};

INSTANTIATE_TEST_SUITE_P(Moves, MoveTest, testing::ValuesIn(moveCases), CaseName());

// The result is the signed distance really covered: from record 1 of 3, MoveBy(10) covers 2,
// MoveBy(1) at the end covers 0, and MoveBy(-1) gives -1.
TEST_P(EngineOrderDataTest, MoveByReportsTheDistanceMoved) {
  addOrders(3);
  data::TADOTable& table = openOrders();
  EXPECT_EQ(table.MoveBy(10), 2);
  EXPECT_EQ(table.MoveBy(1), 0);
  EXPECT_EQ(table.MoveBy(-1), -1);
}

TEST_P(EngineOrderDataTest, BoundControlsAreToldOfOpeningMovesAndClosing) {
  addOrders(3);
  RecordingLink link;
  link.SetDataSource(components().tableSource);
  // Counting starts here, so a notice caused by attaching the link to its source is left out.
  link.activeChanges = 0;

  data::TADOTable& table = openOrders();
  EXPECT_EQ(link.activeChanges, 1);
  EXPECT_TRUE(link.Active());

  table.Next();
  EXPECT_EQ(link.scrolls, 1);
  EXPECT_EQ(link.lastScrollDistance, 1);
  table.Next();  // onto the last record: Eof stays clear
  EXPECT_EQ(link.lastScrollDistance, 1);
  // A move that only sets the end flag is still told: the navigator's buttons depend on it.
  table.Next();
  EXPECT_EQ(link.scrolls, 3);
  EXPECT_EQ(link.lastScrollDistance, 0);
  EXPECT_TRUE(table.Eof());

  table.Close();
  EXPECT_EQ(link.activeChanges, 2);
  EXPECT_FALSE(link.Active());
}

TEST_P(EngineOrderDataTest, DisabledDataSourceHidesTheDataSet) {
  addOrders(2);
  RecordingLink link;
  link.SetDataSource(components().tableSource);
  openOrders();
  // Disabling the source cuts off the link, not the table: the table stays open and the Next below
  // still runs, but no scroll notice arrives.
  components().tableSource->SetEnabled(false);
  EXPECT_FALSE(link.Active());
  components().table->Next();
  EXPECT_EQ(link.scrolls, 0);
}

// The table is created closed and this test never opens it. The message begins with the component
// name that OrderComponents sets, so renaming the table there breaks this expectation.
TEST_P(EngineOrderDataTest, MovesOnAClosedDataSetFailWithItsName) {
  EXPECT_EQ(MessageOf<data::EDatabaseError>([&] { components().table->Next(); }),
            QStringLiteral("ADOTable1: Cannot perform this operation on a closed dataset"));
}

}  // namespace
