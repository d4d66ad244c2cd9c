#pragma once

#include <vector>

#include "ServerSession.h"
#include "ServerValues.h"
#include "WholeTableSelect.h"
#include "db/fetch/RowSink.h"

namespace db::postgres {

// The rows of `page` of the table, which has `rows` rows, found by their place rather than by
// their keys, before those are known: from the nearer end of the table, which the server walks a
// row at a time to the page. Throws core::EOleException with the server's text.
RowStore CopyPageByPlace(PGconn* server, const WholeTableRead& read,
                         std::vector<ServerColumn>& columns, int page, int rows);

// Reads a whole table whose key is one integer column as one snapshot in pages by key ranges:
// the first page at once (describing the result into `columns` and `shape`, as CopyRowsInto
// does), then the keys, which count the rows and give each its place, then the other pages, those
// the reader looks at first before the others, on several connections at once that share the
// first one's snapshot (pg_export_snapshot). While the keys come, a connection beside counts the
// rows and reads the pages asked for meanwhile, the last one first, by their place. Throws
// core::EOleException with the server's text, or FetchStopped once the reader no longer wants the
// rows.
void CopyTableInPages(const ServerLogin& login, const WholeTableRead& read,
                      std::vector<ServerColumn>& columns, ResultHandle* shape, RowSink& sink);

}  // namespace db::postgres
