/*
 * Maps the text of a declared column type to a column type with its size, precision and scale. The
 * text is split into an upper-case name and the numbers in its parentheses. The name is first
 * compared whole with lists of known names; one found in none of them is judged by the pieces it
 * contains. Text and decimal names hand their numbers to helpers that choose the type by them.
 */
#include "DeclaredType.h"

#include <QStringList>

namespace db::sqlite {
namespace {

struct ParsedDeclaredType {
  QString name;          // upper case, inner blanks collapsed: "DOUBLE PRECISION"
  QList<int> arguments;  // the numbers in parentheses, if any
};

// Without a parenthesis `open` is -1, and left() then gives the whole text. "decimal( 10, 2 )"
// gives DECIMAL with 10 and 2.
ParsedDeclaredType Parse(const QString& declaredType) {
  ParsedDeclaredType parsed;
  const qsizetype open = declaredType.indexOf(u'(');
  parsed.name = declaredType.left(open).simplified().toUpper();
  if (open >= 0) {
    const qsizetype close = declaredType.indexOf(u')', open);
    const QStringList parts = declaredType.mid(open + 1, close - open - 1).split(u',');
    for (const QString& part : parts) {
      bool isNumber = false;
      const int number = part.trimmed().toInt(&isNumber);
      // A part that is no number is dropped: VARCHAR(MAX) ends with no arguments and so becomes a
      // Memo.
      if (isNumber) parsed.arguments.append(number);
    }
  }
  return parsed;
}

bool IsOneOf(const QString& name, std::initializer_list<const char*> names) {
  for (const char* candidate : names) {
    if (name == QLatin1String(candidate)) return true;
  }
  return false;
}

DeclaredTypeDescription Decimal(const QList<int>& arguments) {
  const int precision = arguments.value(0, 18);
  const int scale = arguments.value(1, 0);
  // Nine digits fit in 32 bits, ten may not: DECIMAL(9) is Integer, DECIMAL(10) and DECIMAL(9,2)
  // are BCD. A bare DECIMAL takes the defaults 18 and 0 and is BCD too.
  if (scale == 0 && precision < 10) return {ColumnType::Integer, 0, 0, 0};
  return {ColumnType::BCD, 0, precision, scale};
}

DeclaredTypeDescription Text(const QList<int>& arguments) {
  // VARCHAR(40) becomes a WideString of size 40; without a positive size there is no length to
  // give.
  if (arguments.isEmpty() || arguments.first() <= 0) return {ColumnType::Memo, 0, 0, 0};
  return {ColumnType::WideString, arguments.first(), 0, 0};
}

// A type name outside the table above is read by SQLite's own affinity rules, in SQLite's order,
// so that whatever SQLite stores in the column is read back as the kind of value it holds; a
// date or time name that SQLite gives numeric affinity (DATETIME2) is a date-time.
DeclaredTypeDescription ByAffinity(const ParsedDeclaredType& parsed) {
  const QString& name = parsed.name;
  const auto has = [&name](const char* part) { return name.contains(QLatin1String(part)); };
  // The order of these tests decides for a name that matches several: DATETEXT(20) is text of size
  // 20, because TEXT is asked before DATE.
  if (has("INT")) return {ColumnType::Integer, 0, 0, 0};
  if (has("CHAR") || has("CLOB") || has("TEXT")) return Text(parsed.arguments);
  if (has("BLOB")) return {};
  if (has("REAL") || has("FLOA") || has("DOUB")) return {ColumnType::Float, 0, 0, 0};
  if (has("DATE") || has("TIME")) return {ColumnType::DateTime, 0, 0, 0};
  return {ColumnType::Float, 0, 0, 0};
}

}  // namespace

DeclaredTypeDescription DescribeDeclaredType(const QString& declaredType) {
  const ParsedDeclaredType parsed = Parse(declaredType);
  const QString& name = parsed.name;
  if (name.isEmpty()) return {};
  if (IsOneOf(name, {"INT", "INTEGER", "LONG"})) return {ColumnType::Integer, 0, 0, 0};
  if (IsOneOf(name, {"SMALLINT", "SHORT"})) return {ColumnType::SmallInt, 0, 0, 0};
  if (IsOneOf(name, {"TINYINT", "BYTE"})) return {ColumnType::Word, 0, 0, 0};
  if (IsOneOf(name, {"BIGINT", "INT8"})) return {ColumnType::LargeInt, 0, 0, 0};
  // Numbers in the declaration play no part here: MONEY(10,2) still gets 19 and 4.
  if (IsOneOf(name, {"CURRENCY", "MONEY"})) return {ColumnType::BCD, 0, 19, 4};
  if (IsOneOf(name, {"DECIMAL", "NUMERIC"})) return Decimal(parsed.arguments);
  if (IsOneOf(name, {"SINGLE", "FLOAT4"})) return {ColumnType::Single, 0, 0, 0};
  if (IsOneOf(name, {"REAL", "FLOAT", "DOUBLE", "DOUBLE PRECISION", "FLOAT8"})) {
    return {ColumnType::Float, 0, 0, 0};
  }
  if (IsOneOf(name, {"DATETIME", "DATE", "TIME", "TIMESTAMP"})) {
    return {ColumnType::DateTime, 0, 0, 0};
  }
  if (IsOneOf(name, {"CHAR", "VARCHAR", "NVARCHAR", "NCHAR", "TEXT", "CHARACTER",
                     "CHARACTER VARYING", "VARYING CHARACTER", "NATIVE CHARACTER"})) {
    return Text(parsed.arguments);
  }
  if (IsOneOf(name, {"MEMO", "LONGTEXT", "CLOB", "NTEXT", "LONGCHAR"})) {
    return {ColumnType::Memo, 0, 0, 0};
  }
  // MEDIUMINT, for example, is in no list above and becomes Integer here through its INT.
  return ByAffinity(parsed);
}

}  // namespace db::sqlite
