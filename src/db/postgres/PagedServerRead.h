#pragma once

#include <vector>

#include "ServerSession.h"
#include "ServerValues.h"
#include "WholeTableSelect.h"
#include "db/RowSink.h"

namespace db {

// Reads a whole table whose key is one integer column as one snapshot in pages by key ranges:
// the first page at once (describing the result into `columns` and `shape`, as CopyRowsInto
// does), then the keys, which count the rows and give each its place, then the other pages, those
// the reader looks at first before the others, on several connections at once that share the
// first one's snapshot (pg_export_snapshot). Throws core::EOleException with the server's text,
// or FetchStopped once the reader no longer wants the rows.
void CopyTableInPages(const ServerLogin& login, const WholeTableRead& read,
                      std::vector<ServerColumn>& columns, ResultHandle* shape, RowSink& sink);

}  // namespace db
