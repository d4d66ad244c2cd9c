#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <set>

namespace controls {

// The buttons of a navigator bar, in their order from left to right.
enum class TNavigateBtn {
  nbFirst,
  nbPrior,
  nbNext,
  nbLast,
  nbInsert,
  nbDelete,
  nbEdit,
  nbPost,
  nbCancel,
  nbRefresh,
};
using TButtonSet = std::set<TNavigateBtn>;

inline constexpr std::array<TNavigateBtn, 10> AllNavigateButtons = {
    TNavigateBtn::nbFirst,  TNavigateBtn::nbPrior,   TNavigateBtn::nbNext, TNavigateBtn::nbLast,
    TNavigateBtn::nbInsert, TNavigateBtn::nbDelete,  TNavigateBtn::nbEdit, TNavigateBtn::nbPost,
    TNavigateBtn::nbCancel, TNavigateBtn::nbRefresh,
};

// "First", "Prior", ...: the name a screen reader gives the button.
QString NavigateButtonName(TNavigateBtn button);
// "nbFirst", ... as a window definition writes the button; letter case ignored. Throws
// core::EConvertError for any other name.
TNavigateBtn NavigateButtonFromIdentifier(const QString& identifier);
TButtonSet NavigateButtonsFromIdentifiers(const QStringList& identifiers);

}  // namespace controls
