/*
 * Decides which navigator buttons can act, in two steps. Of() reduces the data set to a few flags,
 * and NavigateButtonEnabled() judges a button by those flags alone, without asking the data set
 * again.
 */
#include "DBNavigatorEnabling.h"

#include "data/DataSet.h"

namespace controls {

NavigatorSituation NavigatorSituation::Of(const data::TDataSet* dataSet, bool active) {
  NavigatorSituation situation;
  // The defaults already describe a closed data set, and a closed one is not queried.
  if (!dataSet || !active) return situation;
  situation.active = true;
  situation.bof = dataSet->Bof();
  situation.eof = dataSet->Eof();
  situation.canModify = dataSet->CanModify();
  const data::TDataSetState state = dataSet->State();
  situation.editing =
      state == data::TDataSetState::dsEdit || state == data::TDataSetState::dsInsert;
  return situation;
}

bool NavigateButtonEnabled(TNavigateBtn button, const NavigatorSituation& situation) {
  if (!situation.active) return false;
  switch (button) {
    case TNavigateBtn::nbFirst:
    case TNavigateBtn::nbPrior:
      return !situation.bof;
    case TNavigateBtn::nbNext:
    case TNavigateBtn::nbLast:
      return !situation.eof;
    case TNavigateBtn::nbInsert:
    case TNavigateBtn::nbRefresh:
      // Refresh follows the same rule as Insert, so it is disabled on a data set that cannot be
      // modified.
      return situation.canModify;
    case TNavigateBtn::nbDelete:
      // Both ends at once means there is no record to delete.
      return situation.canModify && !(situation.bof && situation.eof);
    case TNavigateBtn::nbEdit:
      // Edit and the pair Post and Cancel exclude each other: editing decides which side is
      // enabled.
      return situation.canModify && !situation.editing;
    case TNavigateBtn::nbPost:
    case TNavigateBtn::nbCancel:
      return situation.canModify && situation.editing;
  }
  return false;
}

}  // namespace controls
