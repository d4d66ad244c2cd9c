/*
 * Works out, from the description of a result, how its columns look to the program, how the row
 * store keeps them and whether rows can be written back. DescribeServerResult follows each column
 * to the table it comes from, reads that table from the catalog through TableCache, and combines
 * this with the column's type. FindTarget then decides for the result as a whole, and its answer
 * sets which columns are updatable. ServerStoreColumns is the short way: the store layout from the
 * types alone, with no query sent.
 */
#include "ServerResultColumns.h"

#include <QStringList>
#include <algorithm>
#include <map>

#include "ServerStatement.h"
#include "ServerTypes.h"
#include "db/ColumnNames.h"

namespace db {
namespace {

// A table as the catalog describes it.
struct ServerTable {
  bool plainTable = false;  // rows can be written to it (not a view)
  QString name;             // the table's own name, as columns report their origin
  QString quotedName;       // schema and name, quoted
  struct Column {
    QString name;
    bool key = false;        // part of the primary key
    bool identity = false;   // numbered by the server (GENERATED ... AS IDENTITY)
    bool serial = false;     // its default takes the next number of a sequence
    bool comparable = true;  // its type has an equality operator of its own
  };
  std::map<int, Column> columns;  // by column number
  int keyColumnCount = 0;
};

// Gives one row per live column, with the table's own facts repeated in each. LoadTable reads the
// fields by position, 0 to 8, and appends the parameter after the final "=", so the order and the
// ending must stay. The left joins keep columns without a default and tables without a primary
// key. The operator test wants both operands of exactly the column's type: varchar, which borrows
// text's operator, therefore counts as not comparable, which matters to the row writer just for
// columns read as text.
constexpr const char* kTableQuery =
    "SELECT c.relkind IN ('r', 'p'), n.nspname, c.relname, a.attnum, a.attname, "
    "a.attidentity <> '', coalesce(pg_get_expr(d.adbin, d.adrelid) LIKE 'nextval(%', false), "
    "coalesce(a.attnum = ANY (i.indkey), false), "
    "EXISTS (SELECT FROM pg_operator o WHERE o.oprname = '=' AND o.oprleft = a.atttypid "
    "AND o.oprright = a.atttypid) "
    "FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
    "JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped "
    "LEFT JOIN pg_attrdef d ON d.adrelid = c.oid AND d.adnum = a.attnum "
    "LEFT JOIN pg_index i ON i.indrelid = c.oid AND i.indisprimary "
    "WHERE c.oid = ";

// Booleans arrive as the text "t" or "f". A null arrives as an empty string, whose first character
// is the terminator, so it reads as false.
bool IsTrue(const PGresult* result, int row, int column) {
  return PQgetvalue(result, row, column)[0] == 't';
}

QString TextAt(const PGresult* result, int row, int column) {
  return QString::fromUtf8(PQgetvalue(result, row, column));
}

// When the catalog has no row for the number, the result keeps its defaults: not a plain table and
// no columns, so nothing read from it is described or written back.
ServerTable LoadTable(ServerSession& session, Oid table) {
  ServerStatement statement;
  statement << QString::fromLatin1(kTableQuery);
  statement.parameter(ServerValue::Text(server_type::kOid, QByteArray::number(table)));
  const ResultHandle result = statement.run(session);
  ServerTable loaded;
  for (int row = 0; row < PQntuples(result.get()); ++row) {
    loaded.plainTable = IsTrue(result.get(), row, 0);
    loaded.name = TextAt(result.get(), row, 2);
    loaded.quotedName = QuotedServerName(TextAt(result.get(), row, 1)) + u'.' +
                        QuotedServerName(TextAt(result.get(), row, 2));
    ServerTable::Column column;
    column.name = TextAt(result.get(), row, 4);
    column.identity = IsTrue(result.get(), row, 5);
    column.serial = IsTrue(result.get(), row, 6);
    column.key = IsTrue(result.get(), row, 7);
    column.comparable = IsTrue(result.get(), row, 8);
    if (column.key) ++loaded.keyColumnCount;
    // Keyed by the catalog's number and not by position, because dropped columns leave gaps: after
    // the second of three is dropped, the keys are 1 and 3.
    loaded.columns[QString::fromLatin1(PQgetvalue(result.get(), row, 3)).toInt()] = column;
  }
  return loaded;
}

// Each table the result reads from, loaded once.
class TableCache {
 public:
  explicit TableCache(ServerSession& session) : session_(session) {}
  // A table seen for the first time costs a query on the session. The reference stays good while
  // more tables are added, because std::map does not move its entries; ColumnOrigin::described
  // relies on this.
  const ServerTable& find(Oid table) {
    auto found = tables_.find(table);
    if (found == tables_.end()) found = tables_.emplace(table, LoadTable(session_, table)).first;
    return found->second;
  }

 private:
  ServerSession& session_;
  std::map<Oid, ServerTable> tables_;
};

// `described` points into the TableCache, so an origin must not outlive it.
struct ColumnOrigin {
  Oid table = 0;  // 0 for an expression
  int column = 0;
  const ServerTable::Column* described = nullptr;  // null when the catalog does not know it
};

// Leaves `name` and `updatable` unset, as both depend on the whole result; DescribeServerResult
// fills them in afterwards.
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
    column.key = origin.described->key;
    // AutoInc is kept to int4. An identity column qualifies by itself, one with a sequence default
    // must also belong to the key: a bigint identity keeps its own type, and so does an int4
    // counter outside the key.
    if (PQftype(description, index) == server_type::kInt4 &&
        (origin.described->identity || (origin.described->serial && origin.described->key))) {
      column.type = ColumnType::AutoInc;
      column.autoIncrement = true;
    }
  }
  return column;
}

// Rows can be written back when every result column is a described column of one plain table, none
// appears twice, and the whole primary key is among them. With a key of two columns, a select that
// leaves one out finds 1 of 2 and gives no target; so does one that adds an expression such as
// upper(name).
std::optional<ServerWriteTarget> FindTarget(const std::vector<ColumnOrigin>& origins,
                                            const ServerTable* table) {
  if (origins.empty() || !table || !table->plainTable || table->keyColumnCount == 0) return {};
  ServerWriteTarget target;
  target.quotedTable = table->quotedName;
  std::vector<int> seen;
  for (std::size_t index = 0; index < origins.size(); ++index) {
    const ColumnOrigin& origin = origins[index];
    if (!origin.described || origin.table != origins.front().table) return {};
    if (std::find(seen.begin(), seen.end(), origin.column) != seen.end()) return {};
    seen.push_back(origin.column);
    target.columnNames.push_back(origin.described->name);
    // Key columns are noted by their place in the result, which is how the row writer addresses
    // the store, not by the table's column number.
    if (origin.described->key) target.keyColumns.push_back(static_cast<int>(index));
  }
  if (static_cast<int>(target.keyColumns.size()) != table->keyColumnCount) return {};
  return target;
}

ServerColumn StoreColumn(const PGresult* description, int index, const ServerColumnType& type) {
  return ServerColumn{type.type, PQftype(description, index), type.readAsText, type.exactDecimal};
}

}  // namespace

// Without the catalog, a server-numbered column keeps its plain type here and `comparable` is not
// set from the table.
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

DescribedServerResult DescribeServerResult(ServerSession& session, const PGresult* description) {
  TableCache tables(session);
  DescribedServerResult result;
  std::vector<ColumnOrigin> origins;
  QStringList reportedNames;
  const ServerTable* firstTable = nullptr;
  for (int index = 0; index < PQnfields(description); ++index) {
    const ServerColumnType type =
        DescribeServerType(PQftype(description, index), PQfmod(description, index));
    ColumnOrigin origin{PQftable(description, index), PQftablecol(description, index), nullptr};
    const ServerTable* table = nullptr;
    // An expression has no table, and system columns such as ctid have numbers below 1, so neither
    // is looked up.
    if (origin.table != InvalidOid && origin.column > 0) {
      table = &tables.find(origin.table);
      const auto found = table->columns.find(origin.column);
      if (found != table->columns.end()) origin.described = &found->second;
    }
    // Stays null when the first column has no table, and FindTarget then refuses at once.
    if (index == 0) firstTable = table;
    const QString tableName = origin.described ? table->name : QString();
    result.columns.push_back(Describe(description, index, type, origin, tableName));
    result.storeColumns.push_back(StoreColumn(description, index, type));
    // The description may have turned the type into AutoInc; the store must hold the same type.
    result.storeColumns.back().type = result.columns.back().type;
    if (origin.described) result.storeColumns.back().comparable = origin.described->comparable;
    origins.push_back(origin);
    reportedNames.append(QString::fromUtf8(PQfname(description, index)));
  }
  // Names are settled after the loop, since telling duplicates apart needs the full list.
  const QStringList names = UniqueColumnNames(reportedNames);
  for (std::size_t index = 0; index < result.columns.size(); ++index) {
    result.columns[index].name = names[static_cast<int>(index)];
  }
  PlaceExactTexts(result.storeColumns);
  result.target = FindTarget(origins, firstTable);
  for (std::size_t index = 0; index < result.columns.size(); ++index) {
    ColumnDescription& column = result.columns[index];
    // Needs the target found above: without one no column is updatable. Columns the server
    // numbers, and those held as the server's text, stay read-only even in a writable result.
    column.updatable =
        result.target && !column.autoIncrement && !result.storeColumns[index].readAsText;
  }
  return result;
}

}  // namespace db
