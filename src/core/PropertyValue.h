#pragma once

#include <QString>
#include <QStringList>

namespace core {

// One setting's value as a window definition writes it. The typed readers throw EConvertError
// naming the expected kind when the value is of another kind, so that the definition reader can
// report the definition and the line.
struct PropertyValue {
  enum class Kind {
    Integer,     // 192, -11
    Float,       // 1.5
    Boolean,     // True, False
    String,      // 'text' (quotes removed, '' read as one quote)
    Identifier,  // poScreenCenter, DataSource1, Form1.ADOConnection1, FormCreate
    Set,         // [dgTitles, dgIndicator]  (members in items)
    StringList,  // ('line one' 'line two')  (lines in items)
    Collection,  // <>  (an empty collection)
  };

  Kind kind = Kind::Integer;
  qint64 integer = 0;  // Integer
  double number = 0;   // Float
  bool boolean = false;
  QString text;       // String or Identifier
  QStringList items;  // Set members or StringList lines

  int toInt() const;
  double toDouble() const;  // an Integer is accepted too
  bool toBool() const;
  const QString& toString() const;
  const QString& toIdentifier() const;
  const QStringList& toSet() const;
  const QStringList& toStringList() const;
  void expectEmptyCollection() const;

  static QString kindName(Kind kind);
};

}  // namespace core
