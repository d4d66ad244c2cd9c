#pragma once

#include <libpq-fe.h>

#include <QByteArray>
#include <QByteArrayView>

#include "ServerColumn.h"
#include "db/store/StoredCell.h"

namespace db::postgres {

// The server's dates, times of day and timestamps on the day-number scale (see
// db/values/CivilDays.h).

// Reads a date, time of day or timestamp of `serverType`; a value the scale cannot give back as
// the server wrote it (BC, year 0, a form of another type) is kept as its text.
StoredCell DecodeServerDateTime(QByteArrayView text, Oid serverType);

// What the row store keeps as the exact text of `text`, which decoded to `decoded`: null when the
// decoded value gives the text back exactly.
StoredCell ExactTextCell(QByteArrayView text, const StoredCell& decoded,
                         const ServerColumn& column);

}  // namespace db::postgres
