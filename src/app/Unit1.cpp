/*
 * Runs the orders window: it binds its members to the components in Unit1.dfm, opens the orders
 * table on creation and disconnects on close. Handlers() ties event names to the methods here. A
 * double click on the grid carries the current order's number into the query of Form2, which must
 * exist by then, and shows that window modally.
 */
#include "Unit1.h"

#include "ScreenReaderNames.h"
#include "Unit2.h"
#include "controls/DBGrid.h"
#include "controls/DBNavigator.h"
#include "data/ADOConnection.h"
#include "data/ADOQuery.h"
#include "data/ADOTable.h"
#include "data/BCDField.h"
#include "data/DataSource.h"
#include "data/DateTimeField.h"
#include "data/IntegerFields.h"
#include "data/WideStringField.h"

TForm1* Form1 = nullptr;

TForm1::TForm1(core::TComponent* Owner) : forms::TForm(Owner, QStringLiteral("Unit1.dfm")) {
  // Each string must match a component's name in the window definition, and each member is null
  // until it is bound.
  Bind(ADOConnection1, "ADOConnection1");
  Bind(ADOTable1, "ADOTable1");
  Bind(DataSource1, "DataSource1");
  Bind(DBGrid1, "DBGrid1");
  Bind(DBNavigator1, "DBNavigator1");
  Bind(ADOTable1DSDesigner, "ADOTable1DSDesigner");
  Bind(ADOTable1DSDesigner2, "ADOTable1DSDesigner2");
  Bind(ADOTable1DSDesigner3, "ADOTable1DSDesigner3");
  Bind(ADOTable1DSDesigner4, "ADOTable1DSDesigner4");
  Bind(ADOTable1DSDesigner5, "ADOTable1DSDesigner5");
  Bind(ADOTable1DSDesigner6, "ADOTable1DSDesigner6");
  Bind(ADOTable1DSDesigner7, "ADOTable1DSDesigner7");
  Bind(ADOTable1DSDesigner8, "ADOTable1DSDesigner8");
  Bind(ADOTable1DSDesigner9, "ADOTable1DSDesigner9");
  Bind(ADOTable1DSDesigner10, "ADOTable1DSDesigner10");
  Bind(ADOTable1DSDesigner11, "ADOTable1DSDesigner11");
  Bind(ADOTable1DSDesigner12, "ADOTable1DSDesigner12");
  Bind(ADOTable1DSDesigner13, "ADOTable1DSDesigner13");
  Bind(ADOTable1DSDesigner14, "ADOTable1DSDesigner14");
}

forms::HandlerTable TForm1::Handlers() {
  // The strings are the names the definition uses for its events, so renaming a method must leave
  // them as they are.
  return forms::HandlerTable()
      .add("DBGrid1DblClick",
           core::TNotifyEvent([this](core::TObject* sender) { DBGrid1DblClick(sender); }))
      .add("FormCreate", core::TNotifyEvent([this](core::TObject* sender) { FormCreate(sender); }))
      .add("FormClose",
           core::TCloseEvent([this](core::TObject* sender, core::TCloseAction& action) {
             FormClose(sender, action);
           }));
}

// Shows the lines of the current order. The order number reaches the database only as a bound
// integer parameter, never as statement text.
void TForm1::DBGrid1DblClick(core::TObject* Sender) {
  // A table that never opened has no current order to show.
  if (!ADOTable1->Active()) return;

  SelectedOrderNumber = ADOTable1->FieldByName("訂單號碼")->AsInteger();
  // Form2 and its query are reused for each order, so the last result is closed and its text
  // cleared; otherwise Add() would append to the old statement.
  Form2->ADOQuery1->Close();
  Form2->ADOQuery1->SQL().Clear();
  Form2->ADOQuery1->SQL().Add("Select * From 訂貨明細 Where ");
  Form2->ADOQuery1->SQL().Add("訂單號碼=:OrderNumber");
  // The parameter comes from :OrderNumber in the text, so it is set after the text and before
  // Open().
  Form2->ADOQuery1->Parameters().ParamByName("OrderNumber")->SetValue(SelectedOrderNumber);
  Form2->ADOQuery1->Open();
  Form2->ShowModal();
}

void TForm1::FormCreate(core::TObject* Sender) {
  ADOTable1->Open();
}

void TForm1::FormClose(core::TObject* Sender, core::TCloseAction& Action) {
  ADOConnection1->SetConnected(false);
}

void TForm1::MembersBound() {
  NameForScreenReaders(*this);
}
