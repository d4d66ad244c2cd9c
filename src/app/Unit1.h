#pragma once

#include <cstdint>

#include "forms/Form.h"

namespace data {
class TADOConnection;
class TADOTable;
class TDataSource;
class TAutoIncField;
class TWideStringField;
class TIntegerField;
class TDateTimeField;
class TBCDField;
}  // namespace data

namespace controls {
class TDBGrid;
class TDBNavigator;
}  // namespace controls

// The orders window, the program's main window: the connection, the orders table with its
// fourteen fields, and the grid and navigator bar that show them.
class TForm1 : public forms::TForm {
 public:
  explicit TForm1(core::TComponent* Owner);

  data::TADOConnection* ADOConnection1 = nullptr;
  data::TADOTable* ADOTable1 = nullptr;
  data::TDataSource* DataSource1 = nullptr;
  controls::TDBGrid* DBGrid1 = nullptr;
  controls::TDBNavigator* DBNavigator1 = nullptr;
  data::TAutoIncField* ADOTable1DSDesigner = nullptr;
  data::TWideStringField* ADOTable1DSDesigner2 = nullptr;
  data::TIntegerField* ADOTable1DSDesigner3 = nullptr;
  data::TDateTimeField* ADOTable1DSDesigner4 = nullptr;
  data::TDateTimeField* ADOTable1DSDesigner5 = nullptr;
  data::TDateTimeField* ADOTable1DSDesigner6 = nullptr;
  data::TIntegerField* ADOTable1DSDesigner7 = nullptr;
  data::TBCDField* ADOTable1DSDesigner8 = nullptr;
  data::TWideStringField* ADOTable1DSDesigner9 = nullptr;
  data::TWideStringField* ADOTable1DSDesigner10 = nullptr;
  data::TWideStringField* ADOTable1DSDesigner11 = nullptr;
  data::TWideStringField* ADOTable1DSDesigner12 = nullptr;
  data::TWideStringField* ADOTable1DSDesigner13 = nullptr;
  data::TWideStringField* ADOTable1DSDesigner14 = nullptr;

  void DBGrid1DblClick(core::TObject* Sender);
  void FormCreate(core::TObject* Sender);
  void FormClose(core::TObject* Sender, core::TCloseAction& Action);

 protected:
  // Names the parts a screen reader announces.
  void MembersBound() override;
  forms::HandlerTable Handlers() override;

 private:
  int32_t SelectedOrderNumber = 0;  // the order of the last drill-down
};

extern TForm1* Form1;
