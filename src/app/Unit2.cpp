#include "Unit2.h"

#include "ScreenReaderNames.h"
#include "controls/DBEdit.h"
#include "controls/DBNavigator.h"
#include "controls/Label.h"
#include "data/ADOQuery.h"
#include "data/BCDField.h"
#include "data/DataSource.h"
#include "data/FloatField.h"
#include "data/IntegerFields.h"

TForm2* Form2 = nullptr;

TForm2::TForm2(core::TComponent* Owner) : forms::TForm(Owner, QStringLiteral("Unit2.dfm")) {
  // The names are plain strings that the compiler can't check against the members, so a renamed
  // component needs its string here changed as well.
  Bind(ADOQuery1, "ADOQuery1");
  Bind(ADOQuery1DSDesigner, "ADOQuery1DSDesigner");
  Bind(ADOQuery1DSDesigner2, "ADOQuery1DSDesigner2");
  Bind(ADOQuery1DSDesigner3, "ADOQuery1DSDesigner3");
  Bind(ADOQuery1DSDesigner4, "ADOQuery1DSDesigner4");
  Bind(ADOQuery1DSDesigner5, "ADOQuery1DSDesigner5");
  Bind(Label1, "Label1");
  Bind(DBEdit1, "DBEdit1");
  Bind(DataSource1, "DataSource1");
  Bind(Label2, "Label2");
  Bind(DBEdit2, "DBEdit2");
  Bind(Label3, "Label3");
  Bind(DBEdit3, "DBEdit3");
  Bind(Label4, "Label4");
  Bind(DBEdit4, "DBEdit4");
  Bind(Label5, "Label5");
  Bind(DBEdit5, "DBEdit5");
  Bind(DBNavigator1, "DBNavigator1");
}

void TForm2::MembersBound() {
  NameForScreenReaders(*this);
}
