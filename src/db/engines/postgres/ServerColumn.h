#pragma once

#include <libpq-fe.h>

#include "db/api/ColumnDescription.h"

namespace db::postgres {

// What a column of a result is to this engine: how its values are read and how they are sent.
struct ServerColumn {
  ColumnType type = ColumnType::Unknown;  // the representation in the row store
  Oid serverType = 0;
  bool readAsText = false;    // kept as the server's text
  bool exactDecimal = false;  // a BCD column whose every value the row store holds exactly
  // The server type has an equality operator of its own, so that a value read as text is
  // compared in its own type; otherwise it is compared by the server's text of it.
  bool comparable = true;
  // The row store column that keeps the server's text of a value whose representation does not
  // give that text back exactly (a microsecond near year 9999), or only the offset of a time with
  // time zone whose local time it does give back; null where it gives back all; -1 for a column
  // that needs none.
  int exactTextColumn = -1;
};

}  // namespace db::postgres
