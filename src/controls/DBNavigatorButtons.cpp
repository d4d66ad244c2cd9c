/*
 * Turns navigator buttons into names, and identifiers written in a window definition back into
 * buttons. Both directions rest on NavigateButtonName(), so changing a name there also changes the
 * identifier that is accepted.
 */
#include "DBNavigatorButtons.h"

#include "core/Exception.h"

namespace controls {

QString NavigateButtonName(TNavigateBtn button) {
  switch (button) {
    case TNavigateBtn::nbFirst:
      return QStringLiteral("First");
    case TNavigateBtn::nbPrior:
      return QStringLiteral("Prior");
    case TNavigateBtn::nbNext:
      return QStringLiteral("Next");
    case TNavigateBtn::nbLast:
      return QStringLiteral("Last");
    case TNavigateBtn::nbInsert:
      return QStringLiteral("Insert");
    case TNavigateBtn::nbDelete:
      return QStringLiteral("Delete");
    case TNavigateBtn::nbEdit:
      return QStringLiteral("Edit");
    case TNavigateBtn::nbPost:
      return QStringLiteral("Post");
    case TNavigateBtn::nbCancel:
      return QStringLiteral("Cancel");
    case TNavigateBtn::nbRefresh:
      return QStringLiteral("Refresh");
  }
  // Reached only for a value that is none of the enumerators.
  return {};
}

TNavigateBtn NavigateButtonFromIdentifier(const QString& identifier) {
  for (TNavigateBtn button : AllNavigateButtons) {
    // The identifier is the name with "nb" in front: "NBPOST" matches "nbPost", while plain "Post"
    // is unknown.
    if (identifier.compare(QStringLiteral("nb") + NavigateButtonName(button),
                           Qt::CaseInsensitive) == 0) {
      return button;
    }
  }
  throw core::EConvertError(QStringLiteral("Unknown navigator button %1").arg(identifier));
}

// Repeated names collapse into one and an empty list gives an empty set. A single unknown name
// throws, and no set is returned.
TButtonSet NavigateButtonsFromIdentifiers(const QStringList& identifiers) {
  TButtonSet buttons;
  for (const QString& identifier : identifiers) {
    buttons.insert(NavigateButtonFromIdentifier(identifier));
  }
  return buttons;
}

}  // namespace controls
