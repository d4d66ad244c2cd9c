/*
 * Works out what a result's columns are by joining what libpq reports about them with the table
 * descriptions kept in the session. DescribeServerResult first goes through the columns, settling
 * type and origin, and only then fixes what depends on all of them: unique names, the write target
 * and the updatable flags. ServerStoreColumns takes the type step alone and needs no session.
 */
#include "ServerResultColumns.h"

#include <QStringList>
#include <algorithm>
#include <set>

#include "ServerStatement.h"
#include "ServerTables.h"
#include "ServerTypes.h"
#include "db/values/ColumnNames.h"

namespace db::postgres {
namespace {

// The description of the table a result column comes from: the session's, unless the result
// shows the table has changed since (a column it does not know, or of another type or name), in
// which case the catalog is asked again, once per table and result.
class ResultTables {
 public:
  ResultTables(ServerSession& session, const PGresult* description)
      : session_(session), description_(description) {}

  const ServerTable& find(Oid table) {
    const ServerTable* known = session_.tables().find(table);
    // A table already asked about is accepted even if it still does not fit. In "select id as x"
    // the reported name x differs from the catalog's id, so without this test each column of the
    // table would load it again.
    if (known && (asked_.count(table) || fits(*known))) return *known;
    asked_.insert(table);
    ServerTable loaded =
        LoadServerTable(session_, ServerValue::Text(server_type::kOid, QByteArray::number(table)));
    loaded.oid = table;  // also a table dropped since, which the catalog no longer knows
    return session_.tables().put(std::move(loaded));
  }

 private:
  bool fits(const ServerTable& table) const {
    for (int index = 0; index < PQnfields(description_); ++index) {
      // Columns of other tables and expressions say nothing about this description, so they are
      // passed over.
      if (PQftable(description_, index) != table.oid) continue;
      const auto found = table.columns.find(PQftablecol(description_, index));
      if (found == table.columns.end() ||
          found->second.serverType != PQftype(description_, index) ||
          found->second.name != QString::fromUtf8(PQfname(description_, index))) {
        return false;
      }
    }
    return true;
  }

  ServerSession& session_;
  const PGresult* description_;
  std::set<Oid> asked_;  // described anew for this result
};

// The pointer leads into a table description held by the session, so an origin is used only within
// one DescribeServerResult call, and descriptions found earlier must stay in place while later
// tables are put.
struct ColumnOrigin {
  Oid table = 0;  // 0 for an expression
  int column = 0;
  const ServerTable::Column* described = nullptr;  // null when the catalog does not know it
};

ColumnDescription Describe(const PGresult* description, int index, const ServerColumnType& type,
                           const ColumnOrigin& origin, const QString& tableName) {
  ColumnDescription column;
  column.type = type.type;
  column.size = type.size;
  column.precision = type.precision;
  column.scale = type.scale;
  if (origin.described) {
    column.originTable = tableName;
    column.originColumn = origin.described->name;
    column.key = origin.described->key();
    // Only int4 columns become AutoInc, an identity column with or without the key, a serial one
    // only as part of it. An int8 identity column keeps the type its server type gave it.
    if (PQftype(description, index) == server_type::kInt4 &&
        (origin.described->identity || (origin.described->serial && origin.described->key()))) {
      column.type = ColumnType::AutoInc;
      column.autoIncrement = true;
    }
  }
  return column;
}

std::optional<ServerWriteTarget> FindTarget(const std::vector<ColumnOrigin>& origins,
                                            const ServerTable* table) {
  // Without a primary key there is no way to find a row again, so such a table gives no target.
  if (origins.empty() || !table || !table->plainTable || table->keyColumnCount == 0) return {};
  ServerWriteTarget target;
  target.quotedTable = table->quotedName;
  std::vector<int> seen;
  for (std::size_t index = 0; index < origins.size(); ++index) {
    const ColumnOrigin& origin = origins[index];
    // One expression, or one column from a second table, leaves the whole result without a target.
    if (!origin.described || origin.table != origins.front().table) return {};
    // A table column selected twice, as in "select id, id", would have two result columns writing
    // to one place.
    if (std::find(seen.begin(), seen.end(), origin.column) != seen.end()) return {};
    seen.push_back(origin.column);
    target.columnNames.push_back(origin.described->name);
    if (origin.described->key()) target.keyColumns.push_back(static_cast<int>(index));
  }
  // Repeats were refused above, so equal counts mean the whole key is there. For a key of a and b,
  // a result with only a has 1 of 2 and gets no target.
  if (static_cast<int>(target.keyColumns.size()) != table->keyColumnCount) return {};
  return target;
}

ServerColumn StoreColumn(const PGresult* description, int index, const ServerColumnType& type) {
  return ServerColumn{type.type, PQftype(description, index), type.readAsText, type.exactDecimal};
}

}  // namespace

std::vector<ServerColumn> ServerStoreColumns(const PGresult* description) {
  std::vector<ServerColumn> columns;
  for (int index = 0; index < PQnfields(description); ++index) {
    columns.push_back(
        StoreColumn(description, index,
                    DescribeServerType(PQftype(description, index), PQfmod(description, index))));
  }
  PlaceExactTexts(columns);
  return columns;
}

// The connection must be free when this is called, since finding a table may send a catalog query.
DescribedServerResult DescribeServerResult(ServerSession& session, const PGresult* description) {
  ResultTables tables(session, description);
  DescribedServerResult result;
  std::vector<ColumnOrigin> origins;
  QStringList reportedNames;
  const ServerTable* firstTable = nullptr;
  for (int index = 0; index < PQnfields(description); ++index) {
    const ServerColumnType type =
        DescribeServerType(PQftype(description, index), PQfmod(description, index));
    ColumnOrigin origin{PQftable(description, index), PQftablecol(description, index), nullptr};
    const ServerTable* table = nullptr;
    // An expression has no table, and PostgreSQL gives system columns such as ctid negative
    // numbers; both stay undescribed, which also rules out a target.
    if (origin.table != InvalidOid && origin.column > 0) {
      table = &tables.find(origin.table);
      const auto found = table->columns.find(origin.column);
      if (found != table->columns.end()) origin.described = &found->second;
    }
    if (index == 0) firstTable = table;
    const QString tableName = origin.described ? table->name : QString();
    result.columns.push_back(Describe(description, index, type, origin, tableName));
    result.storeColumns.push_back(StoreColumn(description, index, type));
    // Describe may have turned the type into AutoInc, and the stored column has to agree with the
    // described one.
    result.storeColumns.back().type = result.columns.back().type;
    if (origin.described) result.storeColumns.back().comparable = origin.described->comparable;
    origins.push_back(origin);
    reportedNames.append(QString::fromUtf8(PQfname(description, index)));
  }
  const QStringList names = UniqueColumnNames(reportedNames);
  for (std::size_t index = 0; index < result.columns.size(); ++index) {
    result.columns[index].name = names[static_cast<int>(index)];
  }
  // Runs once the list is complete and its types are final.
  PlaceExactTexts(result.storeColumns);
  result.target = FindTarget(origins, firstTable);
  for (std::size_t index = 0; index < result.columns.size(); ++index) {
    ColumnDescription& column = result.columns[index];
    // A target alone is not enough: with a serial key id and a column read as text beside it,
    // neither can be updated, though other columns of the row can.
    column.updatable =
        result.target && !column.autoIncrement && !result.storeColumns[index].readAsText;
  }
  return result;
}

}  // namespace db::postgres
