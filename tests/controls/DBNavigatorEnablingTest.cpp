/*
 * Checks which navigator buttons are enabled after a sequence of data set calls. Each case builds
 * its own database, window, table and navigator, performs its steps on the table, and then
 * compares every button with the expected set. The steps bypass the buttons, so the outcome
 * depends on the navigator hearing of changes through its data source.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <memory>
#include <ostream>
#include <vector>

#include "TestDatabase.h"
#include "TestDatabaseWindow.h"
#include "controls/DBNavigator.h"
#include "data/ADOTable.h"
#include "data/DataSource.h"

namespace {

using controls::TButtonSet;
using controls::TNavigateBtn;
using test_support::TestDatabase;
using test_support::TestDatabaseWindow;

// Steps are plain values so that a case can list them in order; perform turns each into one data
// set call.
enum class Step { Open, Next, Last, Prior, Edit, Insert, Cancel, Close };

// A button missing from enabled must be disabled, so an empty set demands that the whole bar is
// off.
struct EnablingCase {
  const char* name;
  int orderCount;
  bool throughView;  // a view's rows cannot be changed
  std::vector<Step> steps;
  TButtonSet enabled;
};

// Test listings show a case by its name.
void PrintTo(const EnablingCase& testCase, std::ostream* out) {
  *out << testCase.name;
}

// Takes the base data set, as the steps need nothing specific to the table class. There is no
// default branch, so a new Step needs its own case or it would silently do nothing.
void perform(data::TDataSet& dataSet, Step step) {
  switch (step) {
    case Step::Open:
      dataSet.Open();
      break;
    case Step::Next:
      dataSet.Next();
      break;
    case Step::Last:
      dataSet.Last();
      break;
    case Step::Prior:
      dataSet.Prior();
      break;
    case Step::Edit:
      dataSet.Edit();
      break;
    case Step::Insert:
      dataSet.Insert();
      break;
    case Step::Cancel:
      dataSet.Cancel();
      break;
    case Step::Close:
      dataSet.Close();
      break;
  }
}

class NavigatorEnabling : public testing::TestWithParam<EnablingCase> {};

// The steps are the data set's own calls, not clicks: the bar must follow every notice, whoever
// moved or changed the data set.
TEST_P(NavigatorEnabling, FollowsTheDataSet) {
  const EnablingCase& testCase = GetParam();
  // Declared before the window that is built on it, so it is destroyed after the window.
  TestDatabase database;
  database.createOrdersTable(testCase.orderCount);
  // The view is created after the orders table and before the data set that opens it by name.
  if (testCase.throughView) database.createOrdersView(QStringLiteral("訂單一覽"));
  TestDatabaseWindow window(database);
  data::TADOTable& table = window.AddOrdersTable(testCase.throughView ? QStringLiteral("訂單一覽")
                                                                      : QStringLiteral("訂貨主檔"));
  data::TDataSource& source = window.AddDataSource(table);
  auto& navigator = window.AddControl<controls::TDBNavigator>(0, 0, 688, 25);
  // Attached while the table is still closed, so opening it is itself a change the bar has to
  // follow.
  navigator.SetDataSource(&source);

  // The test runs no event loop between the steps and the checks, so the buttons must be up to
  // date when each call returns.
  for (Step step : testCase.steps) perform(table, step);

  // Comparing two booleans catches a button that is wrongly enabled as well as one that is wrongly
  // disabled.
  for (TNavigateBtn button : controls::AllNavigateButtons) {
    EXPECT_EQ(navigator.Button(button)->isEnabled(), testCase.enabled.count(button) > 0)
        << controls::NavigateButtonName(button).toStdString();
  }
}

// Moves alone, as expected in the middle of a view: even Refresh stays off there.
const TButtonSet kMoves = {TNavigateBtn::nbFirst, TNavigateBtn::nbPrior, TNavigateBtn::nbNext,
                           TNavigateBtn::nbLast};
// Expected at the beginning of a table that can be changed. First and Prior are off, and Post and
// Cancel are off because nothing is being edited.
const TButtonSet kForwardAndChanges = {TNavigateBtn::nbNext,   TNavigateBtn::nbLast,
                                       TNavigateBtn::nbInsert, TNavigateBtn::nbDelete,
                                       TNavigateBtn::nbEdit,   TNavigateBtn::nbRefresh};
// The mirror image at the end of the table: Next and Last are off.
const TButtonSet kBackwardAndChanges = {TNavigateBtn::nbFirst,  TNavigateBtn::nbPrior,
                                        TNavigateBtn::nbInsert, TNavigateBtn::nbDelete,
                                        TNavigateBtn::nbEdit,   TNavigateBtn::nbRefresh};

// The ends are not judged by counting records. With one order, opening still leaves Next and Last
// enabled; after Next finds nothing further, the bar switches to First and Prior, though the
// record is the same. Likewise Prior from the last of five orders enables both directions. An
// empty table allows Insert, Edit and Refresh but not Delete. Editing swaps Edit for Post and
// Cancel and leaves the other buttons as they were, and cancelling restores the earlier set.
INSTANTIATE_TEST_SUITE_P(
    States, NavigatorEnabling,
    testing::Values(
        EnablingCase{"Closed", 3, false, {}, {}},
        EnablingCase{"ClosedAfterBeingOpen", 3, false, {Step::Open, Step::Close}, {}},
        EnablingCase{"EmptyTable",
                     0,
                     false,
                     {Step::Open},
                     {TNavigateBtn::nbInsert, TNavigateBtn::nbEdit, TNavigateBtn::nbRefresh}},
        EnablingCase{"OneOrderAfterOpening", 1, false, {Step::Open}, kForwardAndChanges},
        EnablingCase{"OneOrderAfterNext", 1, false, {Step::Open, Step::Next}, kBackwardAndChanges},
        EnablingCase{"ManyOrdersAfterOpening", 5, false, {Step::Open}, kForwardAndChanges},
        EnablingCase{"ManyOrdersInTheMiddle",
                     5,
                     false,
                     {Step::Open, Step::Next, Step::Next},
                     {TNavigateBtn::nbFirst, TNavigateBtn::nbPrior, TNavigateBtn::nbNext,
                      TNavigateBtn::nbLast, TNavigateBtn::nbInsert, TNavigateBtn::nbDelete,
                      TNavigateBtn::nbEdit, TNavigateBtn::nbRefresh}},
        EnablingCase{
            "ManyOrdersAtTheLast", 5, false, {Step::Open, Step::Last}, kBackwardAndChanges},
        EnablingCase{"PriorFromTheLastLeavesTheEnd",
                     5,
                     false,
                     {Step::Open, Step::Last, Step::Prior},
                     {TNavigateBtn::nbFirst, TNavigateBtn::nbPrior, TNavigateBtn::nbNext,
                      TNavigateBtn::nbLast, TNavigateBtn::nbInsert, TNavigateBtn::nbDelete,
                      TNavigateBtn::nbEdit, TNavigateBtn::nbRefresh}},
        EnablingCase{"Editing",
                     5,
                     false,
                     {Step::Open, Step::Edit},
                     {TNavigateBtn::nbNext, TNavigateBtn::nbLast, TNavigateBtn::nbInsert,
                      TNavigateBtn::nbDelete, TNavigateBtn::nbPost, TNavigateBtn::nbCancel,
                      TNavigateBtn::nbRefresh}},
        EnablingCase{"EditingCancelled",
                     5,
                     false,
                     {Step::Open, Step::Edit, Step::Cancel},
                     kForwardAndChanges},
        EnablingCase{"ViewAfterOpening",
                     5,
                     true,
                     {Step::Open},
                     {TNavigateBtn::nbNext, TNavigateBtn::nbLast}},
        EnablingCase{"ViewInTheMiddle", 5, true, {Step::Open, Step::Next}, kMoves},
        EnablingCase{"ViewAtTheLast",
                     5,
                     true,
                     {Step::Open, Step::Last},
                     {TNavigateBtn::nbFirst, TNavigateBtn::nbPrior}},
        EnablingCase{"EmptyView", 0, true, {Step::Open}, {}}),
    [](const testing::TestParamInfo<EnablingCase>& info) { return info.param.name; });

}  // namespace
