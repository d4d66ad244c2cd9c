#pragma once

#include <libpq-fe.h>

#include <QByteArrayView>
#include <QVariant>
#include <vector>

#include "ServerStatement.h"
#include "db/CellValue.h"
#include "db/ColumnDescription.h"
#include "db/RowStore.h"
#include "db/StoredCell.h"

namespace db {

// What a column of a result is to this engine: how its values are read and how they are sent.
struct ServerColumn {
  ColumnType type = ColumnType::Unknown;  // the representation in the row store
  Oid serverType = 0;
  bool readAsText = false;    // kept as the server's text, compared as text
  bool exactDecimal = false;  // a BCD column whose every value the row store holds exactly
};

RowStore::Storage ServerStorageFor(ColumnType type);
std::vector<RowStore::Storage> ServerStorage(const std::vector<ServerColumn>& columns);

// Reads the server's text form of a value into CellValue's representation for the column. A value
// the representation cannot hold (NaN of a numeric, an infinite date, a number too large) is kept
// as text. The text view points into `text`.
StoredCell DecodeServerText(QByteArrayView text, const ServerColumn& column);

// The text form to send for a value in CellValue's representation, as the column's server type.
ServerValue EncodeCellValue(const CellValue& value, const ServerColumn& column);
// The same for a value a caller hands over as a QVariant (see db::ColumnValue).
ServerValue EncodeVariantValue(const QVariant& value, const ServerColumn& column);

// Days since 30 December 1899 written as the server reads the type: a date, a time of day, or a
// timestamp, to the microsecond.
QByteArray FormatServerDateTime(double days, Oid serverType);

}  // namespace db
