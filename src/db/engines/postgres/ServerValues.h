#pragma once

#include <libpq-fe.h>

#include <QByteArrayView>
#include <QVariant>
#include <optional>
#include <vector>

#include "ServerColumn.h"
#include "ServerStatement.h"
#include "ServerStorage.h"
#include "ServerTimestamps.h"
#include "db/api/CellValue.h"
#include "db/api/ColumnDescription.h"
#include "db/store/RowStore.h"
#include "db/store/StoredCell.h"

namespace db::postgres {

// How the server's text of a value is read into the row store and how a value is sent back: the
// reading in ServerValueDecoding.cpp, the sending in ServerValueEncoding.cpp.

// Reads the server's text form of a value into CellValue's representation for the column. A value
// the representation cannot hold (NaN of a numeric, an infinite date, a date before year 1 or
// after 9999, a number too large) is kept as text, so that it is written back as it came. The
// text view points into `text`.
StoredCell DecodeServerText(QByteArrayView text, const ServerColumn& column);

// Reads the rows of one result into a row store, as the columns say: their values, then their
// exact texts.
class ServerRowReader {
 public:
  explicit ServerRowReader(const std::vector<ServerColumn>& columns);

  // `textOf(column)` gives the server's text of a value, none for null; the row goes last.
  template <typename TextOf>
  void append(RowStore& store, TextOf textOf);
  template <typename TextOf>
  void assign(RowStore& store, int position, TextOf textOf);

 private:
  template <typename TextOf, typename Put>
  void read(TextOf& textOf, Put put);
  std::size_t exactIndex(const ServerColumn& column) const {
    return static_cast<std::size_t>(column.exactTextColumn) - columns_.size();
  }

  const std::vector<ServerColumn>& columns_;
  // The row's exact texts, first exact text column first, until they are put after its values.
  std::vector<StoredCell> exactTexts_;
  int exactTextCount_ = 0;
};

// The text form to send for a value in CellValue's representation, as the column's server type
// (as text for a value read as text).
ServerValue EncodeCellValue(const CellValue& value, const ServerColumn& column);

// The value a guard compares a column with: the value this program read, in the column's own
// server type, with its exact text when the row store keeps one (`exactText`: the cell of
// ServerColumn::exactTextColumn, or null).
ServerValue GuardValue(const CellValue& value, const CellValue& exactText,
                       const ServerColumn& column);
// The text form to send for a value a caller hands over as a QVariant (see db::ColumnValue). A
// text holding the character NUL, which the server's text types cannot hold, is refused: throws
// core::EOleException.
ServerValue EncodeVariantValue(const QVariant& value, const ServerColumn& column);

// Days since 30 December 1899 written as the server reads the type: a date, a time of day, or a
// timestamp, to the microsecond; a year before 1 with "BC". Throws core::EOleException for a
// day count no calendar reaches.
QByteArray FormatServerDateTime(double days, Oid serverType);

template <typename TextOf, typename Put>
void ServerRowReader::read(TextOf& textOf, Put put) {
  for (int column = 0; column < static_cast<int>(columns_.size()); ++column) {
    const ServerColumn& described = columns_[column];
    const std::optional<QByteArrayView> text = textOf(column);
    if (!text) {
      put(column, StoredCell::Null());
      if (described.exactTextColumn >= 0) {
        exactTexts_[exactIndex(described)] = StoredCell::Null();
      }
      continue;
    }
    const StoredCell decoded = DecodeServerText(*text, described);
    put(column, decoded);
    if (described.exactTextColumn >= 0) {
      exactTexts_[exactIndex(described)] = ExactTextCell(*text, decoded, described);
    }
  }
  for (int index = 0; index < exactTextCount_; ++index) {
    put(static_cast<int>(columns_.size()) + index, exactTexts_[index]);
  }
}

template <typename TextOf>
void ServerRowReader::append(RowStore& store, TextOf textOf) {
  read(textOf, [&store](int column, const StoredCell& cell) { store.appendCell(column, cell); });
}

template <typename TextOf>
void ServerRowReader::assign(RowStore& store, int position, TextOf textOf) {
  read(textOf, [&store, position](int column, const StoredCell& cell) {
    store.assign(position, column, cell);
  });
}

}  // namespace db::postgres
