#pragma once

#include <QString>

#include "db/api/ColumnDescription.h"

namespace db::sqlite {

// What a declared column type says about the column: its type and, for text and decimals, size,
// precision and scale. The name is compared without regard to letter case. Whether an INTEGER
// column is numbered by the database is the table's business, not the type's; an empty declared
// type (an expression) gives Unknown, to be settled from the values.
struct DeclaredTypeDescription {
  ColumnType type = ColumnType::Unknown;
  int size = 0;
  int precision = 0;
  int scale = 0;
};

DeclaredTypeDescription DescribeDeclaredType(const QString& declaredType);

}  // namespace db::sqlite
