#pragma once

#include "DBNavigatorButtons.h"

namespace data {
class TDataSet;
}

namespace controls {

// What a navigator bar needs to know of its data set to enable its buttons.
struct NavigatorSituation {
  bool active = false;     // the data source is enabled and its data set open
  bool bof = true;         // at its beginning
  bool eof = true;         // at its end
  bool canModify = false;  // its rows can be changed
  bool editing = false;    // in edit or insert state

  // The situation of a data set; a closed one (or none) when `dataSet` is nullptr or `active` is
  // false.
  static NavigatorSituation Of(const data::TDataSet* dataSet, bool active);
};

// Whether a button may act in a situation: moves towards an end that has not been reached,
// changes only where rows can be changed, and nothing at all while the data set is closed.
bool NavigateButtonEnabled(TNavigateBtn button, const NavigatorSituation& situation);

}  // namespace controls
