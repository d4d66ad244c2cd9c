#include "RowPlaces.h"

#include <algorithm>
#include <limits>

#include "PagedTableRead.h"
#include "SideBySideReads.h"
#include "SqliteStatement.h"
#include "db/api/DatabaseError.h"

namespace db::sqlite {
namespace {

// Slices for each connection: enough that a walk to a place passes a small part of the table,
// and that connections whose slices hold fewer rows take more of them.
constexpr unsigned kSlicesPerConnection = 8;

qint64 CountRowsBetween(sqlite3* database, const PagedTableRead& read, qint64 low, qint64 high) {
  StatementHandle statement = PrepareStatement(
      database, QStringLiteral("SELECT count(*) FROM %2 WHERE %1 BETWEEN ?1 AND ?2")
                    .arg(QuotedIdentifier(read.rowidName), QuotedIdentifier(read.table)));
  sqlite3_bind_int64(statement.get(), 1, low);
  sqlite3_bind_int64(statement.get(), 2, high);
  return StepRow(statement.get()) ? sqlite3_column_int64(statement.get(), 0) : 0;
}

}  // namespace

RowPlaces RowPlaces::Count(sqlite3* database, const PagedTableRead& read, qint64 lowest,
                           qint64 highest, unsigned connections) {
  // 128 bits: the range of rowids may span every 64-bit integer.
  const __int128 span = static_cast<__int128>(highest) - lowest + 1;
  const unsigned slices = static_cast<unsigned>(
      std::min<__int128>(span, std::max(1u, connections) * kSlicesPerConnection));
  RowPlaces places;
  for (unsigned slice = 0; slice < slices; ++slice) {
    places.sliceStarts_.push_back(static_cast<qint64>(lowest + span * slice / slices));
  }
  auto sliceEnd = [&](unsigned slice) {
    return slice + 1 < slices ? places.sliceStarts_[slice + 1] - 1 : highest;
  };
  std::vector<qint64> counts(slices, 0);
  ReadSlicesSideBySide(
      database, read.path, slices, connections, [&](sqlite3* connection, unsigned slice) {
        counts[slice] =
            CountRowsBetween(connection, read, places.sliceStarts_[slice], sliceEnd(slice));
      });
  qint64 rows = 0;
  places.rowsBefore_.reserve(slices + 1);
  for (const qint64 count : counts) {
    places.rowsBefore_.push_back(PagedRowCount(rows));
    rows += count;
  }
  places.rowsBefore_.push_back(PagedRowCount(rows));
  return places;
}

RowPlaces::Walk RowPlaces::walkTo(int place) const {
  // The last slice whose first row is at or before the place.
  const auto after = std::upper_bound(rowsBefore_.begin(), rowsBefore_.end() - 1, place);
  const std::size_t slice = std::max<std::ptrdiff_t>(after - rowsBefore_.begin() - 1, 0);
  return Walk{sliceStarts_[slice], place - rowsBefore_[slice]};
}

}  // namespace db::sqlite
