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
  object Label1: TLabel
    Left = 16
    Top = 16
    Width = 48
    Height = 13
    Caption = '訂單號碼'
    FocusControl = DBEdit1
  end
  object DBEdit1: TDBEdit
    Left = 16
    Top = 32
    Width = 134
    Height = 21
    DataField = '訂單號碼'
    DataSource = DataSource1
    TabOrder = 0
  end
  object DataSource1: TDataSource
    DataSet = ADOQuery1
    AutoEdit = False
  end
  object Label2: TLabel
    Left = 184
    Top = 16
    Width = 48
    Height = 13
    Caption = '產品編號'
    FocusControl = DBEdit2
  end
  object DBEdit2: TDBEdit
    Left = 184
    Top = 32
    Width = 134
    Height = 21
    DataField = '產品編號'
    DataSource = DataSource1
    TabOrder = 1
  end
  object Label3: TLabel
    Left = 16
    Top = 64
    Width = 24
    Height = 13
    Caption = '單價'
    FocusControl = DBEdit3
  end
  object DBEdit3: TDBEdit
    Left = 16
    Top = 80
    Width = 305
    Height = 21
    DataField = '單價'
    DataSource = DataSource1
    TabOrder = 2
  end
  object Label4: TLabel
    Left = 16
    Top = 120
    Width = 24
    Height = 13
    Caption = '數量'
    FocusControl = DBEdit4
  end
  object DBEdit4: TDBEdit
    Left = 16
    Top = 136
    Width = 134
    Height = 21
    DataField = '數量'
    DataSource = DataSource1
    TabOrder = 3
  end
  object Label5: TLabel
    Left = 184
    Top = 120
    Width = 24
    Height = 13
    Caption = '折扣'
    FocusControl = DBEdit5
  end
  object DBEdit5: TDBEdit
    Left = 184
    Top = 136
    Width = 134
    Height = 21
    DataField = '折扣'
    DataSource = DataSource1
    TabOrder = 4
  end
  object DBNavigator1: TDBNavigator
    Left = 16
    Top = 176
    Width = 304
    Height = 25
    DataSource = DataSource1
    VisibleButtons = [nbFirst, nbPrior, nbNext, nbLast, nbDelete, nbEdit, nbPost, nbCancel]
    TabOrder = 5
  end
end
