/*
 * Turns a server type and its modifier into the column type, size and precision the program works
 * with. DescribeServerType picks the case by type; only numeric, varchar and bpchar look at the
 * modifier, which Numeric and Character unpack.
 */
#include "ServerTypes.h"

namespace db::postgres {
namespace {

constexpr int kVarlenaHeader = 4;  // what a type modifier of a sized type adds to the size

ServerColumnType Numeric(int modifier) {
  ServerColumnType described;
  described.type = ColumnType::BCD;
  if (modifier < kVarlenaHeader) return described;  // numeric without precision: any scale
  // Precision sits in the upper 16 bits and scale in the lower: numeric(12,2) has modifier 786438,
  // less 4 is 786434, which splits into 12 and 2.
  described.precision = ((modifier - kVarlenaHeader) >> 16) & 0xFFFF;
  described.scale = static_cast<qint16>((modifier - kVarlenaHeader) & 0xFFFF);
  described.exactDecimal = described.scale >= 0 && described.scale <= 4;
  // Nine digits, at most 999999999, fit a 32-bit integer; numeric(10,0) may not, and stays BCD.
  if (described.scale == 0 && described.precision < 10) {
    described.type = ColumnType::Integer;
    described.precision = 0;
  }
  return described;
}

ServerColumnType Character(int modifier) {
  ServerColumnType described;
  if (modifier < kVarlenaHeader) return described;  // varchar without a size is a Memo
  described.type = ColumnType::WideString;
  // varchar(20) comes with modifier 24.
  described.size = modifier - kVarlenaHeader;
  return described;
}

ServerColumnType Of(ColumnType type) {
  ServerColumnType described;
  described.type = type;
  return described;
}

}  // namespace

ServerColumnType DescribeServerType(Oid type, int modifier) {
  switch (type) {
    case server_type::kInt2:
      return Of(ColumnType::SmallInt);
    case server_type::kInt4:
      return Of(ColumnType::Integer);
    case server_type::kInt8:
      return Of(ColumnType::LargeInt);
    case server_type::kNumeric:
      return Numeric(modifier);
    case server_type::kFloat4:
      return Of(ColumnType::Single);
    case server_type::kFloat8:
      return Of(ColumnType::Float);
    case server_type::kTimestamp:
    case server_type::kTimestampTz:
    case server_type::kDate:
    case server_type::kTime:
      return Of(ColumnType::DateTime);
    case server_type::kVarchar:
    case server_type::kBpchar:
      return Character(modifier);
    case server_type::kText:
      return Of(ColumnType::Memo);
    // Memo as for kText, but marked readAsText, which also makes SentType send its values as text.
    default: {
      ServerColumnType described = Of(ColumnType::Memo);
      described.readAsText = true;
      return described;
    }
  }
}

}  // namespace db::postgres
