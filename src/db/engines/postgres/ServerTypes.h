#pragma once

#include <libpq-fe.h>

#include "db/api/ColumnDescription.h"

namespace db::postgres {

// The built-in server types this engine reads in their own right, or that the answers to its own
// requests come in (their fixed object ids).
namespace server_type {
constexpr Oid kBoolean = 16;
constexpr Oid kName = 19;
constexpr Oid kText = 25;
constexpr Oid kOid = 26;
constexpr Oid kInt8 = 20;
constexpr Oid kInt2 = 21;
constexpr Oid kInt4 = 23;
constexpr Oid kFloat4 = 700;
constexpr Oid kFloat8 = 701;
constexpr Oid kBpchar = 1042;
constexpr Oid kVarchar = 1043;
constexpr Oid kDate = 1082;
constexpr Oid kTime = 1083;
constexpr Oid kTimestamp = 1114;
constexpr Oid kTimestampTz = 1184;
constexpr Oid kNumeric = 1700;
}  // namespace server_type

// How a server type is described and read.
struct ServerColumnType {
  ColumnType type = ColumnType::Memo;
  int size = 0;
  int precision = 0;
  int scale = 0;
  bool readAsText = false;    // a type this program has no field for: shown as text, read-only
  bool exactDecimal = false;  // numeric with at most four digits after the point
};

// Describes a result column from its server type and type modifier (-1 when there is none).
ServerColumnType DescribeServerType(Oid type, int modifier);

}  // namespace db::postgres
