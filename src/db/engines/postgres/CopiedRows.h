#pragma once

#include <libpq-fe.h>

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <vector>

#include "ServerSession.h"
#include "ServerValues.h"
#include "db/fetch/RowSink.h"
#include "db/store/RowStore.h"

namespace db::postgres {

// The fields of one row in the text format of COPY ... TO STDOUT: separated by tabs, ended by a
// newline, "\N" for null and backslash escapes for a backslash and control characters.
class CopyTextRow {
 public:
  // Splits `line`; false when it does not hold exactly `columnCount` fields. The texts point into
  // `line` or into this object, until the next read.
  bool read(QByteArrayView line, int columnCount);
  // The fields the line last read holds.
  int fieldCount() const { return static_cast<int>(texts_.size()); }
  bool isNull(int column) const { return nulls_[column]; }
  QByteArrayView text(int column) const { return texts_[column]; }

 private:
  QByteArrayView unescaped(QByteArrayView field);

  std::vector<QByteArrayView> texts_;
  std::vector<bool> nulls_;
  QByteArray unescapedTexts_;  // room for the fields that held escapes, never reallocated mid-row
};

// Reads every row of `select`, a plain select of a whole table, with COPY's text format: one
// buffer per row instead of one result object each, which halves what libpq spends on a large
// table. The same request first sets the settings for its own transaction (LocalSettings()) and
// runs the select with no rows, for its description: with `shape`, that result goes there and
// `columns` is set from it; without (a refresh), the rows are stored as `columns` says. The sink's
// store is begun when the rows start. Throws core::EOleException with the server's text on
// failure, UnexpectedServerAnswer when the answer is not the one asked for (its rows not those of
// `columns`, or in another order than asked for), and FetchStopped when the sink or a wait is told
// to stop.
void CopyRowsInto(PGconn* server, const QString& select, std::vector<ServerColumn>& columns,
                  ResultHandle* shape, RowSink& sink);

// The same with a request of one's own: `before` first (such as the BEGIN of a transaction the
// request is part of), the settings, `describeSelect` with no rows when it is not empty (for
// `shape`), then the rows of `copySelect`. Says how many rows came.
struct CopyRequest {
  QByteArray before;
  QString describeSelect;
  QString copySelect;
};
int CopyRowsInto(PGconn* server, const CopyRequest& copy, std::vector<ServerColumn>& columns,
                 ResultHandle* shape, RowSink& sink);

}  // namespace db::postgres
