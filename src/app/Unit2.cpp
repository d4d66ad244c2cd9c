#include "Unit2.h"

#include "data/ADOQuery.h"
#include "data/BCDField.h"
#include "data/DataSource.h"
#include "data/FloatField.h"
#include "data/IntegerFields.h"

TForm2* Form2 = nullptr;

TForm2::TForm2(core::TComponent* Owner) : forms::TForm(Owner, QStringLiteral("Unit2.dfm")) {
  Bind(ADOQuery1, "ADOQuery1");
  Bind(ADOQuery1DSDesigner, "ADOQuery1DSDesigner");
  Bind(ADOQuery1DSDesigner2, "ADOQuery1DSDesigner2");
  Bind(ADOQuery1DSDesigner3, "ADOQuery1DSDesigner3");
  Bind(ADOQuery1DSDesigner4, "ADOQuery1DSDesigner4");
  Bind(ADOQuery1DSDesigner5, "ADOQuery1DSDesigner5");
  Bind(DataSource1, "DataSource1");
}
