// A line of COPY's text format, as a server (or something in its place) might send it, is split
// into its fields; written out again in that format it reads as the same fields. Each field's
// text read as a value of a server type and written back as the engine writes a value read (the
// guard of a change) reads as the same value again.

#include <QString>
#include <cmath>
#include <cstring>
#include <iterator>

#include "BrokenProperty.h"
#include "CellValues.h"
#include "db/engines/postgres/CopiedRows.h"
#include "db/engines/postgres/ServerTypes.h"
#include "db/engines/postgres/ServerValues.h"

namespace {

struct FuzzedType {
  Oid oid;
  int modifier;  // -1 for none
};

// numeric(precision, scale) as a result's type modifier gives it.
constexpr int NumericModifier(int precision, int scale) {
  return (precision << 16 | scale) + 4;
}

const FuzzedType kTypes[] = {
    {db::postgres::server_type::kInt2, -1},
    {db::postgres::server_type::kInt4, -1},
    {db::postgres::server_type::kInt8, -1},
    {db::postgres::server_type::kNumeric, -1},
    {db::postgres::server_type::kNumeric, NumericModifier(19, 4)},
    {db::postgres::server_type::kNumeric, NumericModifier(12, 2)},
    {db::postgres::server_type::kNumeric, NumericModifier(5, 0)},
    {db::postgres::server_type::kNumeric, NumericModifier(20, 6)},
    {db::postgres::server_type::kFloat4, -1},
    {db::postgres::server_type::kFloat8, -1},
    {db::postgres::server_type::kDate, -1},
    {db::postgres::server_type::kTime, -1},
    {db::postgres::server_type::kTimestamp, -1},
    {db::postgres::server_type::kTimestampTz, -1},
    {db::postgres::server_type::kVarchar, 14},
    {db::postgres::server_type::kBpchar, 9},
    {db::postgres::server_type::kText, -1},
    {db::postgres::server_type::kBoolean, -1},
};

// A field's text as the server's COPY writes it.
QByteArray EscapedField(QByteArrayView text) {
  QByteArray escaped;
  for (const char character : text) {
    switch (character) {
      case '\\':
        escaped += "\\\\";
        break;
      case '\t':
        escaped += "\\t";
        break;
      case '\n':
        escaped += "\\n";
        break;
      case '\r':
        escaped += "\\r";
        break;
      case '\b':
        escaped += "\\b";
        break;
      case '\f':
        escaped += "\\f";
        break;
      case '\v':
        escaped += "\\v";
        break;
      default:
        escaped += character;
    }
  }
  return escaped;
}

QByteArray LineOf(const db::postgres::CopyTextRow& row) {
  QByteArray line;
  for (int field = 0; field < row.fieldCount(); ++field) {
    if (field > 0) line += '\t';
    line += row.isNull(field) ? QByteArray("\\N") : EscapedField(row.text(field));
  }
  return line + '\n';
}

db::postgres::ServerColumn ColumnOf(const FuzzedType& fuzzed) {
  const db::postgres::ServerColumnType type =
      db::postgres::DescribeServerType(fuzzed.oid, fuzzed.modifier);
  std::vector<db::postgres::ServerColumn> columns{
      db::postgres::ServerColumn{type.type, fuzzed.oid, type.readAsText, type.exactDecimal}};
  db::postgres::PlaceExactTexts(columns);
  return columns.front();
}

// A cell as the row store gives it back; its text lives in `text`.
db::CellValue CellOf(const db::StoredCell& stored, QString& text) {
  db::CellValue cell;
  cell.kind = stored.kind;
  cell.integer = stored.integer;
  cell.real = stored.real;
  if (stored.kind == db::CellValue::Kind::Text) {
    text = QString::fromUtf8(stored.utf8);
    cell.text = text;
  }
  return cell;
}

// The text read as the column's value and written back as a guard sends it reads as that value.
void CheckWrittenBack(QByteArrayView text, const FuzzedType& fuzzed) {
  const db::postgres::ServerColumn column = ColumnOf(fuzzed);
  const db::StoredCell stored = db::postgres::DecodeServerText(text, column);
  const db::StoredCell exact = column.exactTextColumn >= 0
                                   ? db::postgres::ExactTextCell(text, stored, column)
                                   : db::StoredCell::Null();
  QString readText, exactText, againText;
  const db::CellValue read = CellOf(stored, readText);
  QByteArray sent;
  try {
    sent = db::postgres::GuardValue(read, CellOf(exact, exactText), column).text;
  } catch (const core::EOleException& refused) {
    RequireProperty(false, QStringLiteral("type %1: '%2' read as %3 cannot be written back: %4")
                               .arg(fuzzed.oid)
                               .arg(QString::fromUtf8(text), Described(read), refused.Message()));
  }
  const db::CellValue again = CellOf(db::postgres::DecodeServerText(sent, column), againText);
  RequireProperty(SameKindAndValue(read, again),
                  QStringLiteral("type %1 (%2): '%3' read as %4, written back as '%5', read as %6")
                      .arg(fuzzed.oid)
                      .arg(fuzzed.modifier)
                      .arg(QString::fromUtf8(text), Described(read), QString::fromUtf8(sent),
                           Described(again)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  if (size < 2) return 0;
  const FuzzedType& fuzzed = kTypes[data[0] % std::size(kTypes)];
  const int columnCount = data[1] % 8;
  const QByteArrayView line(reinterpret_cast<const char*>(data + 2),
                            static_cast<qsizetype>(size - 2));
  // A server's text holds no NUL, which a value sent as a C string could not carry either.
  if (line.contains('\0')) return 0;
  db::postgres::CopyTextRow row;
  if (!row.read(line, columnCount)) return 0;
  RequireProperty(row.fieldCount() == columnCount, QStringLiteral("the fields counted are read"));
  const QByteArray written = LineOf(row);
  db::postgres::CopyTextRow again;
  RequireProperty(again.read(written, columnCount), QStringLiteral("a written line reads again"));
  for (int field = 0; field < columnCount; ++field) {
    RequireProperty(
        again.isNull(field) == row.isNull(field) && again.text(field) == row.text(field),
        QStringLiteral("field %1 of '%2' written as '%3' reads as itself")
            .arg(field)
            .arg(QString::fromUtf8(line), QString::fromUtf8(written)));
  }
  for (int field = 0; field < columnCount; ++field) {
    if (!row.isNull(field)) CheckWrittenBack(row.text(field), fuzzed);
  }
  return 0;
}
