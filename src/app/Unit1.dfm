object Form1: TForm1
  Left = 192
  Top = 107
  Width = 696
  Height = 480
  Caption = 'Form1'
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  OldCreateOrder = False
  Position = poScreenCenter
  OnClose = FormClose
  OnCreate = FormCreate
  PixelsPerInch = 96
  TextHeight = 13
  object ADOConnection1: TADOConnection
    ConnectionString = 'Provider=Microsoft.Jet.OLEDB.4.0;Data Source=.\Northwind.mdb;Persist Security Info=False'
    LoginPrompt = False
    Mode = cmShareDenyNone
    Provider = 'Microsoft.Jet.OLEDB.4.0'
  end
  object ADOTable1: TADOTable
    Connection = ADOConnection1
    CursorType = ctStatic
    TableName = '訂貨主檔'
    object ADOTable1DSDesigner: TAutoIncField
      FieldName = '訂單號碼'
      ReadOnly = True
    end
    object ADOTable1DSDesigner2: TWideStringField
      FieldName = '客戶編號'
      Size = 5
    end
    object ADOTable1DSDesigner3: TIntegerField
      FieldName = '員工編號'
    end
    object ADOTable1DSDesigner4: TDateTimeField
      FieldName = '訂單日期'
    end
    object ADOTable1DSDesigner5: TDateTimeField
      FieldName = '要貨日期'
    end
    object ADOTable1DSDesigner6: TDateTimeField
      FieldName = '送貨日期'
    end
    object ADOTable1DSDesigner7: TIntegerField
      FieldName = '送貨方式'
    end
    object ADOTable1DSDesigner8: TBCDField
      FieldName = '運費'
      Precision = 19
    end
    object ADOTable1DSDesigner9: TWideStringField
      FieldName = '收貨人'
      Size = 40
    end
    object ADOTable1DSDesigner10: TWideStringField
      FieldName = '送貨地址'
      Size = 60
    end
    object ADOTable1DSDesigner11: TWideStringField
      FieldName = '送貨城市'
      Size = 15
    end
    object ADOTable1DSDesigner12: TWideStringField
      FieldName = '送貨行政區'
      Size = 15
    end
    object ADOTable1DSDesigner13: TWideStringField
      FieldName = '送貨郵遞區號'
      Size = 10
    end
    object ADOTable1DSDesigner14: TWideStringField
      FieldName = '送貨國家地區'
      Size = 15
    end
  end
  object DataSource1: TDataSource
    DataSet = ADOTable1
    AutoEdit = False
  end
  object DBGrid1: TDBGrid
    Left = 8
    Top = 32
    Width = 673
    Height = 417
    DataSource = DataSource1
    Options = [dgTitles, dgIndicator, dgColumnResize, dgColLines, dgRowLines, dgTabs, dgRowSelect, dgAlwaysShowSelection, dgConfirmDelete, dgCancelOnExit]
    ReadOnly = True
    TabOrder = 0
    TitleFont.Charset = DEFAULT_CHARSET
    TitleFont.Color = clWindowText
    TitleFont.Height = -11
    TitleFont.Name = 'MS Sans Serif'
    TitleFont.Style = []
    OnDblClick = DBGrid1DblClick
  end
  object DBNavigator1: TDBNavigator
    Left = 0
    Top = 0
    Width = 688
    Height = 25
    DataSource = DataSource1
    Align = alTop
    TabOrder = 1
  end
end
