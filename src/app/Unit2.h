#pragma once

#include "forms/Form.h"

namespace data {
class TADOQuery;
class TDataSource;
class TIntegerField;
class TBCDField;
class TSmallintField;
class TFloatField;
}  // namespace data

namespace controls {
class TLabel;
class TDBEdit;
class TDBNavigator;
}  // namespace controls

// The order-details window: the lines of one order, one at a time, shown modally by the
// drill-down. Its only code names its parts for screen readers.
class TForm2 : public forms::TForm {
 public:
  explicit TForm2(core::TComponent* Owner);

  data::TADOQuery* ADOQuery1 = nullptr;
  data::TIntegerField* ADOQuery1DSDesigner = nullptr;
  data::TIntegerField* ADOQuery1DSDesigner2 = nullptr;
  data::TBCDField* ADOQuery1DSDesigner3 = nullptr;
  data::TSmallintField* ADOQuery1DSDesigner4 = nullptr;
  data::TFloatField* ADOQuery1DSDesigner5 = nullptr;
  controls::TLabel* Label1 = nullptr;
  controls::TDBEdit* DBEdit1 = nullptr;
  data::TDataSource* DataSource1 = nullptr;
  controls::TLabel* Label2 = nullptr;
  controls::TDBEdit* DBEdit2 = nullptr;
  controls::TLabel* Label3 = nullptr;
  controls::TDBEdit* DBEdit3 = nullptr;
  controls::TLabel* Label4 = nullptr;
  controls::TDBEdit* DBEdit4 = nullptr;
  controls::TLabel* Label5 = nullptr;
  controls::TDBEdit* DBEdit5 = nullptr;
  controls::TDBNavigator* DBNavigator1 = nullptr;

 protected:
  // Names the parts a screen reader announces.
  void MembersBound() override;
};

extern TForm2* Form2;
