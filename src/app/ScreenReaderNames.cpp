/*
 * Sets the accessible names and descriptions of the controls in both windows, with one overload
 * for each window type.
 */
#include "ScreenReaderNames.h"

#include "Unit1.h"
#include "Unit2.h"
#include "controls/DBGrid.h"
#include "controls/DBNavigator.h"

// Uses the grid and navigator pointers without a check, so they must be bound first; TForm1 calls
// this from MembersBound().
void NameForScreenReaders(TForm1& ordersWindow) {
  ordersWindow.DBGrid1->setAccessibleName(QStringLiteral("Orders"));
  ordersWindow.DBGrid1->setAccessibleDescription(
      QStringLiteral("Every order, one a row; activate a row to see the order's lines"));
  ordersWindow.DBNavigator1->setAccessibleName(QStringLiteral("Record navigator"));
  ordersWindow.DBNavigator1->setAccessibleDescription(
      QStringLiteral("Moves through the orders, adds, changes, deletes and refreshes them"));
}

void NameForScreenReaders(TForm2& detailsWindow) {
  detailsWindow.DBNavigator1->setAccessibleName(QStringLiteral("Record navigator"));
  detailsWindow.DBNavigator1->setAccessibleDescription(
      QStringLiteral("Moves through the order's lines, changes and deletes them"));
}
