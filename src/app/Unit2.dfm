object Form2: TForm2
  Left = 201
  Top = 448
  Width = 344
  Height = 242
  Caption = 'Form2'
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  OldCreateOrder = False
  Position = poScreenCenter
  PixelsPerInch = 96
  TextHeight = 13
  object ADOQuery1: TADOQuery
    Connection = Form1.ADOConnection1
    Parameters = <>
    SQL.Strings = (
      'Select * From 訂貨明細')
    object ADOQuery1DSDesigner: TIntegerField
      FieldName = '訂單號碼'
    end
    object ADOQuery1DSDesigner2: TIntegerField
      FieldName = '產品編號'
    end
    object ADOQuery1DSDesigner3: TBCDField
      FieldName = '單價'
      Precision = 19
    end
    object ADOQuery1DSDesigner4: TSmallintField
      FieldName = '數量'
    end
    object ADOQuery1DSDesigner5: TFloatField
      FieldName = '折扣'
    end
  end
  object DataSource1: TDataSource
    DataSet = ADOQuery1
    AutoEdit = False
  end
end
